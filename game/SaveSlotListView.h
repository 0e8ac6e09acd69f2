#pragma once
// The list of save slots as the load and save screens draw it (with SaveSlotInfo::Draw for each
// row): a frame of font 0, the title
// "    セーブデータ", and one row per slot with its number and, for a used slot, "%dS %dP".
#include "data/SaveFiles.h"

namespace gfx {
struct SD;
}

void DrawSaveSlotList(gfx::SD* canvas, int x, int y, const Vector<SaveSlotInfo>& slots, int first, int count);
