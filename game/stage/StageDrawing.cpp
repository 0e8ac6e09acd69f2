// The stage's pictures: the map chips, the events' graphics, the units, the blinking range and
// area marks, the terrain information, the three menus and the objectives window.
//
// Chip and event-graphic numbers come from the game's data; a source cell that does not lie wholly
// inside its sheet is skipped, so no blit reads outside a surface.
#include "game/stage/StageScene.h"

#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "game/MapCursor.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "game/views/CatalogueViews.h"
#include "game/views/UnitViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Side of one map cell in pixels, on the sheets as on the screen: view column 3 is drawn at x 96.
constexpr int kCell = 32;
constexpr int kMapChipSheet = 12;
constexpr int kEventSheet = 15;
// Passed as the last blit argument for pictures laid over the map; the map chips themselves pass
// 0.
constexpr int kKeyed = 1;
constexpr int kChipColumns = 8;
// Event graphics are numbered down the sheet, 15 to a column, and each column is two cells wide
// for the two blink pictures.
constexpr int kEventRows = 15;
constexpr int kBackgroundColour = 16;
constexpr int kDeployMenuWidth = 144;
constexpr int kActionMenuWidth = 80;
constexpr int kMapMenuWidth = 144;
constexpr int kObjectivesWidth = 496;
constexpr int kObjectivesHeight = 336;
constexpr int kHeadingX = 88;
// Tops of the three headings, 96 pixels apart; the gap has to hold the heading and the four
// condition rows that DrawObjectives may put under it.
constexpr int kHeadingY[3] = {104, 200, 296};
constexpr int kFooterY = 392;
// A bit index, not a mask: it is shifted before it is tested against buttonBits.
constexpr int kTerrainButton = 3;

// The number is not checked, so callers pass the fixed sheet constants and never a number from the
// game's data.
gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

// The source cell lies wholly inside the sheet.
bool CellInside(const gfx::SD* sheet, int x, int y)
{
    // The far edge may touch the sheet's edge: on a sheet 256 wide, x 224 passes (224 + 32 = 256)
    // and x 225 fails.
    return x >= 0 && y >= 0 && x + kCell <= sheet->nWidth && y + kCell <= sheet->nHeight;
}

// A blink counter: it rises once per call and restarts after a whole period (both in 60ths of a
// second, scaled to the frame rate); true while in the second half.
bool BlinkPhase(int32_t& counter, int half)
{
    // A frame rate of 0 or less counts as 1, so the limits below never become negative.
    const int rate = std::max(gSceneManager.frameRate, 1);
    ++counter;
    // Taken before the restart, so the last frame of a period still reports the second half. With
    // half 30 at 60 frames a second, counts 1 to 30 give false and 31 to 60 give true, and at 60
    // the counter goes back to 0.
    const bool second = counter > half * rate / 60;
    if (counter >= 2 * half * rate / 60)
        counter = 0;
    return second;
}

void DrawMark(int x, int y, bool secondPhase)
{
    // The two blink pictures lie side by side in the sheet's third row, at x 0 and x 32 with y 64.
    gfx::DDBlt(&gfx::BackBuffer, x, y, kCell, kCell, Sheet(menu::kAccessorySheet), secondPhase ? kCell : 0, 2 * kCell,
               kKeyed);
}

const char* const* DeployMenuNames()
{
    // The position in this array is the menu id, and EnterMenuEntry adds the same id to
    // kStageDeploy to find the next state, so names and states must be reordered together. The
    // array is static because only a pointer to its data is returned.
    static const std::array<const char*, 7> names = {
        platform::Sjis("はいち"),           platform::Sjis("いちこうかん"),     platform::Sjis("とりけす"),
        platform::Sjis("マップをみる"),     platform::Sjis("じょうけんをみる"), platform::Sjis("こうりゃくかいし"),
        platform::Sjis("ひきかえす"),
    };
    return names.data();
}

const char* const* ActionMenuNames()
{
    // Id 0 has no fixed name; DrawActionMenu supplies specialCommandName for it.
    static const std::array<const char*, 5> names = {
        "", platform::Sjis("たたかう"), platform::Sjis("たいき"), platform::Sjis("スキル"), platform::Sjis("もちもの"),
    };
    return names.data();
}

const char* const* MapMenuNames()
{
    static const std::array<const char*, 4> names = {
        platform::Sjis("サーチ"),
        platform::Sjis("じょうけんをみる"),
        platform::Sjis("もちもの"),
        platform::Sjis("ターンエンド"),
    };
    return names.data();
}

// Turns menu ids into row texts and draws them in one window. It is a template because the deploy
// and map menus keep their ids in plain arrays, while the action menu passes the data of its own
// container. slotZero, when not null, replaces the name of id 0.
template <class Id>
void DrawNamedMenu(const StageWindowPos& at, int width, const char* const* names, int nameCount, const Id* ids,
                   int count, const char* slotZero)
{
    std::vector<const char*> rows;
    for (int i = 0; i < count; ++i) {
        const int id = static_cast<int>(ids[i]);
        const bool known = id >= 0 && id < nameCount;
        // An unknown id becomes an empty row instead of being dropped, so row n of the window
        // still belongs to ids[n], which is what the cursor row selects.
        rows.push_back(!known ? "" : (id == 0 && slotZero != nullptr ? slotZero : names[id]));
    }
    menu::DrawMenuWindow(&gfx::BackBuffer, at.x, at.y, width, rows.data(), rows.size());
}

} // namespace

void StageScene::DrawBackground()
{
    // The fill must come first: DrawMapChips leaves cells beyond the map's edge and cells without
    // a usable chip unpainted, and these would otherwise keep whatever the back buffer held.
    gfx::DDBoxFill(&gfx::BackBuffer, 0, 0, 640, 480, kBackgroundColour);
    DrawMapChips();
    DrawEventGraphics();
}

void StageScene::DrawMapChips()
{
    gfx::SD* chips = Sheet(kMapChipSheet);
    gfx::DDBltBatchBegin(0);
    for (int r = 0; r < kViewRows; ++r)
        for (int c = 0; c < kViewColumns; ++c) {
            const int x = viewX + c;
            const int y = viewY + r;
            // The view may reach past the map's edge, so the cell is checked before its terrain is
            // read.
            if (!board.IsInside(x, y))
                continue;
            const int32_t land = TerrainAt(x, y);
            if (!LandTable.IsValidIndex(land))
                continue;
            // The chip is found in two steps: the cell gives a land number, and the land record
            // gives the chip.
            const int32_t chip = LandTable[land].chipIndex;
            if (chip < 0)
                continue;
            // Chips are numbered along the rows: chip 19 is column 3 (19 % 8) and row 2 (19 / 8),
            // so its source is x 96, y 64.
            const int sx = kCell * (chip % kChipColumns);
            const int sy = kCell * (chip / kChipColumns);
            if (CellInside(chips, sx, sy))
                gfx::DDBlt(&gfx::BackBuffer, kCell * c, kCell * r, kCell, kCell, chips, sx, sy, 0);
        }
    gfx::DDBltBatchEnd();
}

void StageScene::DrawEventGraphics()
{
    // Called once before the loop, so all events share one phase and the counter rises once per
    // draw, not once per event.
    const int offset = BlinkPhase(eventBlinkCounter, 30) ? kCell : 0;
    gfx::SD* sheet = Sheet(kEventSheet);
    gfx::DDBltBatchBegin(0);
    for (Event& event : CurrentStage.events) {
        const int c = event.x - viewX;
        const int r = event.y - viewY;
        if (c < 0 || r < 0 || c >= kViewColumns || r >= kViewRows)
            continue;
        // The page is chosen anew at each draw, so an event changes its picture, or loses it, as
        // soon as its conditions change.
        const EventPage* page = FirstActivePage(&event);
        if (page == nullptr || page->graphic < 0)
            continue;
        // Graphic 17 is in column 1 (17 / 15) and row 2 (17 % 15): x 64, or 96 in the second blink
        // phase, and y 64.
        const int sx = 2 * kCell * (page->graphic / kEventRows) + offset;
        const int sy = kCell * (page->graphic % kEventRows);
        if (CellInside(sheet, sx, sy))
            gfx::DDBlt(&gfx::BackBuffer, kCell * c, kCell * r, kCell, kCell, sheet, sx, sy, kKeyed);
    }
    gfx::DDBltBatchEnd();
}

// Walks the visible cells and asks the board, not the unit lists, so a unit appears where the grid
// holds it.
void StageScene::DrawUnits()
{
    gfx::DDBltBatchBegin(0);
    for (int r = 0; r < kViewRows; ++r)
        for (int c = 0; c < kViewColumns; ++c) {
            const Unit* unit = board.UnitAt(viewX + c, viewY + r);
            if (IsUnitActive(unit) != 0)
                DrawMapSprite(*unit, &gfx::BackBuffer, kCell * c, kCell * r, 0);
        }
    gfx::DDBltBatchEnd();
}

// Handles the button as well as the drawing, so the window can only be toggled in states that call
// this, and a second call in one frame would toggle it back.
void StageScene::DrawTerrainInfo(InputState* input)
{
    if ((input->buttonBits & (1u << kTerrainButton)) != 0) {
        PlaySystemSe(kSeDecide);
        // Switched before the test below, so a press shows or hides the window in the same frame.
        CurrentProgress.terrainWindowFlag = CurrentProgress.terrainWindowFlag != 0 ? 0 : 1;
    }
    if (CurrentProgress.terrainWindowFlag == 0)
        return;
    const int32_t land = TerrainAtCursor(MenuCursorStack);
    if (LandTable.IsValidIndex(land))
        DrawInfo(LandTable[land], &gfx::BackBuffer, menu::kCentred, StageLayout::kTerrainInfo.y, 1);
}

// Marks the visible cells whose grid value is not 0. The board check stands before grid.At because
// the view may hang over the map's edge.
void StageScene::DrawRangeOverlay(const BoardGrid& grid)
{
    const bool phase = BlinkPhase(rangeBlinkCounter, 20);
    gfx::DDBltBatchBegin(0);
    for (int r = 0; r < kViewRows; ++r)
        for (int c = 0; c < kViewColumns; ++c)
            if (board.IsInside(viewX + c, viewY + r) && grid.At(viewX + c, viewY + r) != 0)
                DrawMark(kCell * c, kCell * r, phase);
    gfx::DDBltBatchEnd();
}

void StageScene::DrawAreaOverlay(const Vector<MapPoint>& cells)
{
    // The area has a counter of its own: DrawStage can draw range and area in one frame, and a
    // shared counter would then rise twice and blink at double speed.
    const bool phase = BlinkPhase(areaBlinkCounter, 20);
    gfx::DDBltBatchBegin(0);
    for (const MapPoint& cell : cells)
        DrawMark((cell.x - viewX) * kCell, (cell.y - viewY) * kCell, phase);
    gfx::DDBltBatchEnd();
}

void StageScene::DrawDeployMenu()
{
    DrawNamedMenu(StageLayout::kDeployMenu, kDeployMenuWidth, DeployMenuNames(), 7, deployMenuIds, deployMenuCount,
                  nullptr);
}

void StageScene::DrawActionMenu()
{
    // Here the ids come from actionMenu, and the 5 must match the number of entries in
    // ActionMenuNames, since it bounds the lookup.
    DrawNamedMenu(StageLayout::kActionMenu, kActionMenuWidth, ActionMenuNames(), 5, actionMenu.data(),
                  static_cast<int>(actionMenu.size()), specialCommandName);
}

void StageScene::DrawMapMenu()
{
    DrawNamedMenu(StageLayout::kMapMenu, kMapMenuWidth, MapMenuNames(), 4, mapMenuIds, mapMenuCount, nullptr);
}

void StageScene::DrawObjectives()
{
    gfx::Font& font = gfx::Fonts[0];
    const StageWindowPos at = StageLayout::kObjectives;
    gfx::DDDrawWindow(&gfx::BackBuffer, at.x, at.y, kObjectivesWidth, kObjectivesHeight, Sheet(menu::kWindowSheet),
                      menu::kFrameThickness, menu::kFrameColour);
    gfx::Font::Printf(&font, &gfx::BackBuffer, at.x, at.y, platform::Sjis("げんざい　%dターンめ"), turn);
    const char* headings[3] = {platform::Sjis("＜しょうりじょうけん＞"), platform::Sjis("＜はいぼくじょうけん＞"),
                               platform::Sjis("＜そのた＞")};
    const Vector<PositionSpec>* lists[3] = {&CurrentStage.victoryConditions, &CurrentStage.defeatConditions,
                                            &CurrentStage.otherConditions};
    for (int list = 0; list < 3; ++list) {
        font.TextOut(&gfx::BackBuffer, kHeadingX, kHeadingY[list], headings[list]);
        // The limit of four is the same as in BuildObjectiveRows, so each text row drawn here has
        // its selectable row there.
        for (int i = 0; i < 4 && i < static_cast<int>(lists[list]->size()); ++i) {
            const std::string& text = (*lists[list])[i].text;
            // An empty text leaves its row blank and the later ones keep their places. The text
            // goes through "%s" so that a percent sign in the stage data is not read as a format.
            if (!text.empty())
                gfx::Font::Printf(&font, &gfx::BackBuffer, kHeadingX, kHeadingY[list] + menu::kRowHeight * (i + 1),
                                  "%s", text.c_str());
        }
    }
    font.TextOut(&gfx::BackBuffer, at.x, kFooterY, platform::Sjis("※Ｚキーでターゲットやもくてきちをひょうじ"));
}

void StageScene::DrawMapCursor()
{
    DrawMapCursorAt(MenuCursorStack.current->x, MenuCursorStack.current->y);
}

void StageScene::DrawMapCursorAt(int x, int y)
{
    gfx::DDBlt(&gfx::BackBuffer, x, y, kCell, kCell, Sheet(menu::kAccessorySheet), 0, kCell, kKeyed);
}

// Takes map cells and converts them through the view origin, unlike DrawMapCursorAt, which takes
// screen pixels.
void StageScene::DrawCellMarker(int cellX, int cellY)
{
    gfx::DDBlt(&gfx::BackBuffer, (cellX - viewX) * kCell, (cellY - viewY) * kCell, kCell, kCell,
               Sheet(menu::kAccessorySheet), kCell, kCell, kKeyed);
}

// The order sets what covers what: the marks go over the map and its events but under the units.
// Either pointer may be null, which leaves that overlay out.
void StageScene::DrawStage(const BoardGrid* range, const Vector<MapPoint>* area)
{
    DrawBackground();
    if (range != nullptr)
        DrawRangeOverlay(*range);
    if (area != nullptr)
        DrawAreaOverlay(*area);
    DrawUnits();
}

// Null draws nothing, so callers can hand over the result of a cursor lookup unchecked.
void StageScene::DrawUnitStatus(const Unit* unit)
{
    if (unit != nullptr)
        DrawStatusWindow(*unit, &gfx::BackBuffer, StageLayout::kUnitStatus.x, StageLayout::kUnitStatus.y, 0);
}
