/*
 * Holds the one chosen back end and hands it out by reference; with none chosen BackEnd() answers
 * with a shared DirectDraw object, so callers need no null check.
 */
#include "media/graphics/DrawingBackEnd.h"

#include "media/graphics/Direct3DBackEnd.h"
#include "media/graphics/DirectDrawBackEnd.h"
#include "platform/window/CursorCount.h"

namespace gfx {

namespace {

std::unique_ptr<DrawingBackEnd> chosen;

} // namespace

DrawingBackEnd& BackEnd()
{
    // Nothing chosen: DirectDraw without a display, on which every operation finds nothing to do.
    static DirectDrawBackEnd notSetUp;
    return chosen ? *chosen : notSetUp;
}

bool UsingDirect3D() { return BackEnd().IsDirect3D(); }

DTCon* Direct3DContext() { return UsingDirect3D() ? &static_cast<Direct3DBackEnd&>(BackEnd()).Context() : nullptr; }

void ChooseBackEnd(std::unique_ptr<DrawingBackEnd> backEnd) { chosen = std::move(backEnd); }

void DropBackEnd() { chosen.reset(); }

void ShowCursorUntilVisible()
{
    // ShowCursor returns the new count: from -2, two calls reach 0 and end the loop.
    while (platform::ShowCursor(true) < 0) {
    }
}

void HideCursorUntilHidden()
{
    while (platform::ShowCursor(false) >= 0) {
    }
}

} // namespace gfx
