#pragma once
// Everything the drawing layer holds, back to how a fresh process finds it: the back end released,
// fonts, surfaces and palettes cleared, nothing presented anywhere, the pacing, fades and
// injected display faults forgotten. Test fixtures call this one reset instead of keeping lists
// of their own; the player never needs it.
namespace gfx {

void ResetDrawingLayer();

} // namespace gfx
