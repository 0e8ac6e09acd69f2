#pragma once
// Save slots as the load and save screens draw them.
#include "base/Vector.h"

class SaveSlotInfo;

namespace gfx {
struct SD;
}

// "%dS %dP" (money, scout points) in font 0 for a used slot; nothing for an unused one.
void DrawSaveSlot(const SaveSlotInfo& slot, gfx::SD* canvas, int x, int y);
// A frame of font 0, the title "    セーブデータ", and one row per slot with its number and the
// slot's summary.
void DrawSaveSlotList(gfx::SD* canvas, int x, int y, const Vector<SaveSlotInfo>& slots, int first, int count);
