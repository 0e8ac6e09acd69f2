#pragma once
// The list of save slots as the load and save screens draw it: a frame of font 0, the title
// "    セーブデータ", and one row per slot with its number and the slot's own summary.
#include "data/SaveFiles.h"

namespace gfx {
struct SD;
}

void DrawSaveSlotList(gfx::SD* canvas, int x, int y, const Vector<SaveSlotInfo>& slots, int first, int count);
