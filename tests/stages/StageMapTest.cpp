// Stage records: the grid, loading of every version, and the fitting of a stage file to itself.
#include "base/Report.h"
#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "game/MapCursor.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "tests/stages/StageBytes.h"

#include <gtest/gtest.h>

namespace {

using stage_test::StageFile;
using stage_test::StageSpec;

// Builds stage files in memory from a StageSpec, loads them and checks what the load makes of
// them: grids that do not add up are rebuilt, references out of range are reset, and events beyond
// the map are dropped. The StageGrid tests need no files and work on a StageMap or on the global
// CurrentStage. The StageMapTest ones run on a fixture that sizes the shared record tables first.
// Tests of LoadCurrentStage write their bytes into the temporary game folder and load them by path
// into CurrentStage.
class StageMapTest : public record_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Four lands make 0 to 3 the terrain values a load accepts; the fitting test relies on 4
        // being the first one past the table.
        LandTable.resize(4);
        ItemTable.resize(3);
        SkillTable.resize(3);
        FriendTemplates.resize(2);
        CurrentStage.SetDefaults();
    }
    void TearDown() override
    {
        // The templates and CurrentStage are globals that outlive the test, so without this the
        // next one would start from leftovers.
        FriendTemplates.clear();
        CurrentStage.SetDefaults();
        DatabaseTest::TearDown();
    }

    // Invalidate follows each write so that the next lookup by path meets the new file, also when
    // a test rewrites the same name.
    void TempWrite(const std::string& path, const std::string& bytes)
    {
        folder_.WriteFile(path, bytes);
        platform::GameFolder().Invalidate();
    }

    // Uses EXPECT because an ASSERT macro needs a function returning void. After a failed load the
    // caller still gets a stage and goes on.
    static StageMap Loaded(const StageSpec& spec)
    {
        StageMap stage;
        EXPECT_TRUE(record_test::LoadedFile(stage, StageFile(spec)));
        return stage;
    }
};

// The shift is the number of bits in the width, so the stride is greater than the width: 15 takes
// four bits and gives 16, while 16 takes five and gives 32.
TEST(StageGrid, ResizeUsesTheBitLengthOfTheWidth)
{
    struct Case {
        int width, height, shift, stride;
    };
    for (const Case c : {Case{15, 10, 4, 16}, Case{16, 10, 5, 32}, Case{20, 15, 5, 32}, Case{1, 1, 1, 2}, Case{0, 0, 0, 1}}) {
        StageMap stage;
        stage.Resize(c.width, c.height);
        EXPECT_EQ(stage.rowShift, c.shift) << c.width;
        EXPECT_EQ(stage.rowStride, c.stride) << c.width;
        EXPECT_EQ(stage.cells.size(), static_cast<std::size_t>(c.stride * c.height)) << c.width;
    }
}

TEST(StageGrid, ResizeKeepsTheCellsBothGridsHave)
{
    StageMap stage;
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            stage.cells[x + (y << 5)] = 1 + x + 100 * y;
    stage.Resize(10, 20);
    EXPECT_EQ(stage.rowStride, 16);
    // Width 10 takes four bits, so rows move from stride 32 to 16: cell (9, 14) holds 1410 and
    // goes from index 457 to 233. Rows 15 to 19 are new and hold 0.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(stage.cells[x + (y << 4)], y < 15 ? 1 + x + 100 * y : 0) << x << "," << y;
}

TEST(StageGrid, CellIndexClampsToTheMap)
{
    CurrentStage.SetDefaults();
    // Column and row are clamped before the index is formed: (-3, 20) becomes (0, 14), 14 * 32 =
    // 448, and (25, 2) becomes (19, 2), 19 + 64 = 83.
    EXPECT_EQ(MapCellIndex(-3, 20), 448);
    EXPECT_EQ(MapCellIndex(25, 2), 83);
    EXPECT_EQ(MapCellIndexOfPair({3, 1}), 35);
    CurrentStage.cells[83] = 2;
    EXPECT_EQ(TerrainAt(40, 2), 2);
}

TEST(StageGrid, CursorCellIsTheCurrentLevelsColumnAndRow)
{
    CurrentStage.SetDefaults();
    CurrentStage.cells[3 + (4 << 5)] = 1;
    MenuCursor cursor;
    cursor.PushAt(3, 4);
    EXPECT_EQ(MapCellIndexAtCursor(cursor), 3 + (4 << 5));
    EXPECT_EQ(TerrainAtCursor(cursor), 1);
    // The second push adds a level, and the lookup now reads that one: (99, -9) clamps to (19, 0),
    // index 19.
    cursor.PushAt(99, -9);
    EXPECT_EQ(MapCellIndexAtCursor(cursor), 19);
    CurrentStage.SetDefaults();
}

TEST(StageGrid, DefaultsHaveTwoGroupsAndOneTemplateEvent)
{
    StageMap stage;
    EXPECT_EQ(stage.width, 20);
    EXPECT_EQ(stage.height, 15);
    EXPECT_EQ(stage.cells.size(), 480u);
    EXPECT_EQ(stage.positionGroups.size(), 2u);
    ASSERT_EQ(stage.templateEvents.size(), 1u);
    EXPECT_EQ(stage.templateEvents[0].name, platform::Sjis("デフォルト"));
    EXPECT_EQ(stage.name, platform::Sjis("ステージ"));
    EXPECT_EQ(stage.replayMoneyPercent, 50);
    EXPECT_EQ(stage.experiencePercent, 100);
    EXPECT_EQ(stage.replayExperiencePercent, 50);
    EXPECT_EQ(stage.deploymentArea, nullptr);
    // The pointer leads into the stage's own vector, and an index outside it gives null, so
    // callers have to test the result.
    EXPECT_EQ(stage.PositionGroupAt(1), &stage.positionGroups[1]);
    EXPECT_EQ(stage.PositionGroupAt(2), nullptr);
    EXPECT_EQ(stage.PositionGroupAt(-1), nullptr);
}

TEST(StageGrid, ContainsScansTheMemberCells)
{
    const Vector<MapPoint> cells = {{1, 2}, {3, 4}};
    EXPECT_EQ(PositionGroupContains(3, 4, cells), 1);
    EXPECT_EQ(PositionGroupContains(4, 3, cells), 0);
    EXPECT_EQ(PositionGroupContainsPoint({1, 2}, cells), 1);
}

// A bad placement stays in the list at (-1, -1) instead of being removed, so conditions that name
// placements by index still mean the same entries.
TEST_F(StageMapTest, LoadFitsEverythingToTheStage)
{
    StageSpec spec;
    spec.groups = {{0, 0, {{1, 1}}}, {25, 3, {{25, 3}, {2, 2}}}, {}};
    spec.cells.assign(32 * 15, 1);
    spec.cells[0] = -1;
    spec.cells[1] = 4;
    spec.cells[25] = 9; // padding past the width is not checked
    spec.placements = {{1, 25, 3}, {1, 3, 3}};
    // (25, 3) lies right of the map and (4, 16) below it, so both go. A negative column is
    // accepted, which makes (-1, 3) events[0].
    spec.events = {{25, 3}, {-1, 3}, {4, 16}, {2, 2}};
    spec.victory = {{4, -1, 7, 25, 30, 7, "v"}};
    spec.deploymentGroup = 5;
    const StageMap stage = Loaded(spec);

    EXPECT_EQ(stage.cells[0], 0);
    EXPECT_EQ(stage.cells[1], 0);
    EXPECT_EQ(stage.cells[2], 1);
    EXPECT_EQ(stage.cells[25], 9);
    EXPECT_EQ(stage.deploymentGroup, 0);
    EXPECT_EQ(stage.enemyPlacements[0].x, -1);
    EXPECT_EQ(stage.enemyPlacements[0].y, -1);
    EXPECT_EQ(stage.enemyPlacements[1].x, 3);
    ASSERT_EQ(stage.events.size(), 2u);
    EXPECT_EQ(stage.events[0].x, -1);
    EXPECT_EQ(stage.events[1].x, 2);
    // Member cells off the map are removed, but an anchor is corrected per coordinate: column 25
    // becomes 0 and row 3 stays.
    ASSERT_EQ(stage.positionGroups[1].cells.size(), 1u);
    EXPECT_EQ(stage.positionGroups[1].cells[0], (MapPoint{2, 2}));
    EXPECT_EQ(stage.positionGroups[1].anchorX, 0);
    EXPECT_EQ(stage.positionGroups[1].anchorY, 3);
    const PositionSpec& victory = stage.victoryConditions[0];
    // Group 7 does not exist among three, and the two members fall back differently: group to 1,
    // secondGroup to 0. The point (25, 30) is clamped to (19, 14).
    EXPECT_EQ(victory.placementIndex, 0);
    EXPECT_EQ(victory.group, 1);
    EXPECT_EQ(victory.x, 19);
    EXPECT_EQ(victory.y, 14);
    EXPECT_EQ(victory.secondGroup, 0);
}

// Every reference in this spec has to be in range, since a value corrected by the load would be
// saved differently from the bytes it came from.
TEST_F(StageMapTest, SavedStageReadsBackByteForByte)
{
    StageSpec spec;
    spec.groups = {{1, 1, {{1, 1}, {2, 1}}}, {3, 3, {}}};
    spec.placements = {{1, 4, 5, 1, {1, 0}}};
    spec.events = {{2, 3, {{kEventMessage, {}, {"hello"}}, {kEventStageClear}}, 1}};
    spec.victory = {{1, 0, 0, 0, 0, 0, "v"}};
    spec.defeat = {{2, 0, 0, 0, 0, 1, "d"}};
    spec.other = {{4, 0, 0, 5, 6, 0, "o"}};
    const std::string bytes = StageFile(spec);
    StageMap stage;
    ASSERT_TRUE(record_test::LoadedFile(stage, bytes));
    EXPECT_EQ(record_test::Hex(record_test::SavedFile(stage)), record_test::Hex(bytes));
}

TEST_F(StageMapTest, OlderVersionsLoadIntoTheSameMembers)
{
    StageSpec spec;
    spec.groups = {{1, 1, {{1, 1}}}, {2, 2, {}}, {3, 3, {}}};
    spec.placements = {{1, 4, 5, 0, {2}}};
    spec.events = {{1, 2, {{kEventMoveCursor, {2, 2, 3, 4}}}, 2}};
    spec.victory = {{3, 0, 2, 0, 0, 2, "v"}};
    spec.other = {{1, 0, 0, 0, 0, 0, "o"}};
    const StageMap current = Loaded(spec);
    // References are read before the groups here, so checking them against the group count has to
    // wait for the end of the file; any earlier, group 2 would be reset.
    for (int32_t version : {101, 88}) {
        spec.version = version;
        const StageMap old = Loaded(spec);
        EXPECT_EQ(old.positionGroups.size(), 3u) << version;
        // Groups come last in these files: the entries naming group 2 must still name it.
        EXPECT_EQ(old.enemyPlacements[0].aiActions[0].positionGroup, 2) << version;
        EXPECT_EQ(old.events[0].pages[0].positionGroup, 2) << version;
        EXPECT_EQ(old.events[0].pages[0].acts[0].m_nValParam, current.events[0].pages[0].acts[0].m_nValParam) << version;
        EXPECT_EQ(old.victoryConditions[0].group, 2) << version;
        EXPECT_EQ(old.otherConditions.size(), 1u) << version;
    }
    spec.version = 77;
    const StageMap oldest = Loaded(spec);
    EXPECT_TRUE(oldest.otherConditions.empty());
    EXPECT_EQ(oldest.victoryConditions[0].secondGroup, 2);
    EXPECT_EQ(oldest.victoryConditions[0].group, 0);
}

// The first load is there to put 30 into CurrentStage. If the second one did not start from
// defaults, that 30 and the other condition would survive it.
TEST_F(StageMapTest, MembersAnOldFileLacksTakeTheDefaultsNotThePreviousStage)
{
    StageSpec recent;
    recent.other = {{1, 0, 0, 0, 0, 0, "o"}};
    TempWrite("data/stg/Recent.stg_000", StageFile(recent));
    StageSpec old;
    old.version = 77;
    TempWrite("data/stg/Old.stg_000", StageFile(old));

    ASSERT_EQ(LoadCurrentStage("data\\stg\\Recent.stg"), 1);
    EXPECT_EQ(CurrentStage.replayMoneyPercent, 30);
    ASSERT_EQ(LoadCurrentStage("data\\stg\\Old.stg"), 1);
    EXPECT_EQ(CurrentStage.replayMoneyPercent, 50);
    EXPECT_EQ(CurrentStage.experiencePercent, 100);
    EXPECT_EQ(CurrentStage.replayExperiencePercent, 50);
    EXPECT_TRUE(CurrentStage.otherConditions.empty());
}

struct GridCase {
    const char* what;
    int32_t width, height, stride, shift;
    int cells; // -1: stride * height
};

// A stage grid is repaired, not refused. Afterwards stride is 1 << shift, exceeds the width, and
// there are stride * height cells; CellIndex stays inside the cells only while these relations
// hold.
TEST_F(StageMapTest, GridThatDoesNotFitTogetherIsRebuilt)
{
    const GridCase cases[] = {
        {"shift too large", 20, 15, 32, 40, -1},
        {"negative shift", 20, 15, 32, -1, -1},
        {"stride not the shift's", 20, 15, 16, 5, -1},
        {"stride below the width", 20, 15, 16, 4, -1},
        {"no cells", 20, 15, 32, 5, 0},
        {"too few cells", 20, 15, 32, 5, 100},
        {"too many cells", 20, 15, 32, 5, 1000},
        {"width 0", 0, 15, 1, 0, 15},
        {"negative height", 20, -4, 32, 5, 0},
        {"huge width", 1 << 30, 2, 32, 5, 64},
    };
    for (const GridCase& c : cases) {
        StageSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.stride = c.stride;
        spec.shift = c.shift;
        // A negative count gives 480 cells, right for 20 by 15 at stride 32, so those cases are
        // wrong in shift or stride alone. The value 2 is a valid land.
        spec.cells.assign(static_cast<std::size_t>(c.cells < 0 ? 32 * 15 : c.cells), 2);
        spec.writeCells = c.cells != 0;
        spec.groups = {{}};
        StageMap stage;
        ASSERT_TRUE(record_test::LoadedFile(stage, StageFile(spec))) << c.what;
        EXPECT_GE(stage.width, 1) << c.what;
        EXPECT_GE(stage.height, 1) << c.what;
        EXPECT_LE(stage.width, kMaxStageSide) << c.what;
        EXPECT_EQ(stage.rowStride, 1 << stage.rowShift) << c.what;
        EXPECT_GT(stage.rowStride, stage.width) << c.what;
        EXPECT_EQ(stage.cells.size(), static_cast<std::size_t>(stage.rowStride) * stage.height) << c.what;
        // The extreme arguments show that clamping comes before the shift, which would overflow on
        // INT32_MAX.
        EXPECT_TRUE(stage.cells.IsValidIndex(stage.CellIndex(INT32_MAX, INT32_MAX))) << c.what;
        EXPECT_TRUE(stage.cells.IsValidIndex(stage.CellIndex(INT32_MIN, INT32_MIN))) << c.what;
    }
}

// The cells are read at the stored stride 3 and copied into rows of 4, as width 3 takes two bits.
// Read at stride 4, the second row's leading 3 would land in the first row's padding.
TEST_F(StageMapTest, RebuiltGridKeepsTheCellsAtTheStoredStride)
{
    StageSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.stride = 3; // packed rows, as no shift gives
    spec.shift = 2;
    spec.cells = {1, 2, 3, 3, 2, 1};
    const StageMap stage = Loaded(spec);
    EXPECT_EQ(stage.rowShift, 2);
    EXPECT_EQ(stage.cells, (Vector<int32_t>{1, 2, 3, 0, 3, 2, 1, 0}));
}

// Index 0 is the fallback even when there is no group 0, so PositionGroupAt can return null for an
// index the load has already corrected.
TEST_F(StageMapTest, StageWithoutGroupsLoadsWithEveryGroupIndexAtZero)
{
    StageSpec spec;
    spec.groups.clear();
    spec.deploymentGroup = 1;
    spec.placements = {{1, 2, 2, 0, {0, 3}}};
    spec.victory = {{3, 0, 7, 0, 0, 7, "v"}};
    const StageMap stage = Loaded(spec);
    EXPECT_TRUE(stage.positionGroups.empty());
    EXPECT_EQ(stage.deploymentGroup, 0);
    EXPECT_EQ(stage.victoryConditions[0].group, 0);
    EXPECT_EQ(stage.victoryConditions[0].secondGroup, 0);
    EXPECT_EQ(stage.enemyPlacements[0].aiActions[1].positionGroup, 0);
    EXPECT_EQ(stage.PositionGroupAt(stage.deploymentGroup), nullptr);
}

// A condition's group falls back to 1 only where that index exists; with a single group, 7 becomes
// 0.
TEST_F(StageMapTest, ConditionGroupOfASingleGroupStageIsZero)
{
    StageSpec spec;
    spec.groups = {{}};
    spec.victory = {{3, 0, 7, 0, 0, 0, "v"}};
    EXPECT_EQ(Loaded(spec).victoryConditions[0].group, 0);
}

// The cut file differs from the good one in name and width, so a load that touched CurrentStage
// before reading to the end would show.
TEST_F(StageMapTest, TruncatedStageFailsAndTheStageInPlayStays)
{
    StageSpec good;
    good.name = "good";
    TempWrite("data/stg/Good.stg_000", StageFile(good));
    ASSERT_EQ(LoadCurrentStage("data\\stg\\Good.stg"), 1);

    StageSpec other;
    other.name = "cut";
    other.width = 10;
    other.stride = 16;
    other.shift = 4;
    other.events = {{1, 1, {{kEventMessage, {}, {"x"}}}}};
    const std::string bytes = StageFile(other);
    for (std::size_t cut : {std::size_t{3}, std::size_t{20}, std::size_t{60}, bytes.size() / 2, bytes.size() - 1}) {
        TempWrite("data/stg/Cut.stg_000", bytes.substr(0, cut));
        EXPECT_EQ(LoadCurrentStage("data\\stg\\Cut.stg"), 0) << cut;
        EXPECT_EQ(CurrentStage.name, "good") << cut;
        EXPECT_EQ(CurrentStage.width, 20) << cut;
    }
}

TEST_F(StageMapTest, NewestNumberedFileLoadsAndADamagedOneIsPassedOver)
{
    StageSpec first;
    first.name = "first";
    StageSpec twelfth;
    twelfth.name = "twelfth";
    TempWrite("data/stg/Stage1.stg_000", StageFile(first));
    TempWrite("data/stg/Stage1.stg_012", StageFile(twelfth));
    // The extension passed in does not matter, and the highest number wins over 000.
    ASSERT_EQ(LoadCurrentStage("data\\stg\\Stage1.xyz"), 1);
    EXPECT_EQ(CurrentStage.name, "twelfth");

    // Number 013 is now the newest but is cut to 50 bytes, so the load moves on to 012, the next
    // lower number, and still returns 1.
    TempWrite("data/stg/Stage1.stg_013", StageFile(twelfth).substr(0, 50));
    ASSERT_EQ(LoadCurrentStage("data\\stg\\Stage1.stg"), 1);
    EXPECT_EQ(CurrentStage.name, "twelfth");
    EXPECT_EQ(LoadCurrentStage("data\\stg\\Missing.stg"), 0);
    EXPECT_EQ(CurrentStage.name, "twelfth");
}

} // namespace

namespace {

// Index 255 is accepted, so the two lines come from 300 and -1. The load only reports: code
// reading the page cannot take its index to be in range.
TEST_F(StageMapTest, APageTestingAVariableOutsideTheVariablesIsReportedOnceWhenTheStageLoads)
{
    ReportOpen("Report_Game.txt");
    StageMap stage;
    stage.SetDefaults();
    Event event;
    event.pages.assign(3, EventPage());
    event.pages[0].variableIndex = 300;
    event.pages[1].variableIndex = 255;
    event.pages[2].variableIndex = -1;
    stage.events.push_back(event);
    const std::string bytes = record_test::SavedFile(stage);
    EXPECT_EQ(ReportLines(), 0) << "saving says nothing";
    StageMap loaded;
    ASSERT_TRUE(record_test::LoadedFile(loaded, bytes));
    EXPECT_EQ(ReportLines(), 2) << ReportText();
    EXPECT_EQ(loaded.events[0].pages[0].variableIndex, 300) << "kept as it is";
}

} // namespace
