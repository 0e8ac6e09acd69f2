// World-map records: the grid rule, the defaults, clamping after a load and grids that do not fit.
#include "data/WorldMap.h"
#include "game/MapCursor.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"
#include "tests/data/RecordBytes.h"

#include <gtest/gtest.h>

namespace {

using record_test::Bytes;

// Writes world-map files value by value with WorldFile, loads them into a WorldMap and checks the
// result. The specs nest as the file does, world, points, then entries, and their defaults form a
// file that loads, so a test sets only what it is about. Unlike a stage, a world map whose grid
// numbers disagree is refused, not repaired.
struct EntrySpec {
    int32_t fields[10] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}; // kind, icon row, clear flag, ...
    std::string stageFile = "data\\stg\\Stage01.stg";
};

struct PointSpec {
    int32_t x = 10;
    int32_t y = 7;
    std::string name;
    std::vector<EntrySpec> entries = {EntrySpec{}};
};

struct WorldSpec {
    int32_t version = 443;
    int32_t width = 20, height = 15, stride = 32, shift = 5, startX = 9, startY = 7;
    int cells = -1; // -1: stride * height
    std::vector<PointSpec> points = {PointSpec{}};
};

// Literals such as the 8 ahead of the header fields and the 2 ahead of x and y count the values
// that follow, so they must change together with them.
std::string WorldFile(const WorldSpec& w)
{
    Bytes out;
    out.I32(w.version).Ints({8, w.width, w.height, w.stride, w.shift, w.startX, w.startY, 16, 0});
    out.I32(2).Str(platform::Sjis("ワールド")).Str("");
    out.I32(10);
    for (int i = 0; i < 10; ++i)
        out.Ints({3, 0, i < 5 ? 1 : 0, i}).I32(2).Str("").Str("");
    const int cells = w.cells < 0 ? w.stride * w.height : w.cells;
    out.I32(cells);
    // Each cell holds 5, the first of the ten chips written above without the impassable mark.
    for (int i = 0; i < cells; ++i)
        out.I32(5);
    out.I32(static_cast<int32_t>(w.points.size()));
    for (const PointSpec& point : w.points) {
        out.Ints({2, point.x, point.y}).I32(1).Str(point.name).I32(static_cast<int32_t>(point.entries.size()));
        for (const EntrySpec& entry : point.entries) {
            if (w.version >= 96) {
                out.I32(10);
                for (int32_t value : entry.fields)
                    out.I32(value);
            } else {
                // Before version 96 an entry has no kind, so nine values are written, starting at
                // fields[1].
                out.I32(9);
                for (int i = 1; i < 10; ++i)
                    out.I32(entry.fields[i]);
            }
            out.I32(1).Str(entry.stageFile);
        }
    }
    out.I32(0);
    return out;
}

WorldMap Loaded(const WorldSpec& spec)
{
    WorldMap map;
    EXPECT_TRUE(record_test::LoadedFile(map, WorldFile(spec)));
    return map;
}

// Loads report damaged files; the report goes into a fresh game folder.
class WorldMapFile : public record_test::DatabaseTest {};

// The bit length is that of width - 1, so a power of two fits exactly: 16 gives stride 16, where a
// stage would take 32. The stride may therefore equal the width. Width 0 gives stride 2.
TEST(WorldMapGrid, ResizeUsesTheBitLengthOfTheWidthLessOne)
{
    struct Case {
        int width, height, shift, stride;
    };
    for (const Case c : {Case{16, 12, 4, 16}, Case{17, 12, 5, 32}, Case{20, 15, 5, 32}, Case{1, 1, 0, 1}, Case{0, 0, 1, 2}}) {
        WorldMap map;
        map.Resize(c.width, c.height);
        EXPECT_EQ(map.rowShift, c.shift) << c.width;
        EXPECT_EQ(map.rowStride, c.stride) << c.width;
        EXPECT_EQ(map.cells.size(), static_cast<std::size_t>(c.stride * c.height)) << c.width;
    }
}

TEST(WorldMapGrid, ResizeKeepsTheCellsBothGridsHave)
{
    WorldMap map;
    map.cells[3 + (2 << 5)] = 7;
    map.cells[19 + (14 << 5)] = 8;
    // Width 8 gives stride 8, so (3, 2) moves from index 67 to 19 and returns to 67 on growing.
    // Cell (19, 14) lies outside 8 by 4 and comes back as 0.
    map.Resize(8, 4);
    EXPECT_EQ(map.cells[3 + (2 << 3)], 7);
    map.Resize(20, 15);
    EXPECT_EQ(map.cells[3 + (2 << 5)], 7);
    EXPECT_EQ(map.cells[19 + (14 << 5)], 0);
}

TEST(WorldMapGrid, Defaults)
{
    WorldMap map;
    EXPECT_EQ(map.width, 20);
    EXPECT_EQ(map.height, 15);
    EXPECT_EQ(map.cells.size(), 480u);
    ASSERT_EQ(map.chips.size(), 10u);
    EXPECT_EQ(map.chips[map.cells[0]].impassable, 1);
    EXPECT_EQ(map.chips[7].picture, 7);
    EXPECT_EQ(map.chips[7].name, platform::Sjis("通行可"));
    EXPECT_EQ(map.startX, 9);
    EXPECT_EQ(map.startY, 7);
    EXPECT_EQ(map.backgroundColour, 16);
    EXPECT_TRUE(map.points.empty());
    ASSERT_EQ(map.templatePoints.size(), 1u);
    EXPECT_EQ(map.templatePoints[0].name, platform::Sjis("デフォルト"));
    EXPECT_EQ(map.templatePoints[0].stages.size(), 1u);
}

TEST_F(WorldMapFile, SmallMapIsTheSizeWorkedOutByHandAndReadsBack)
{
    WorldSpec spec;
    spec.points[0].name = platform::Sjis("むら");
    const std::string bytes = WorldFile(spec);
    // The integers take 2248 bytes, 1920 of them for the 480 cells; the other 131 are the strings.
    EXPECT_EQ(bytes.size(), 2379u);
    WorldMap map = Loaded(spec);
    ASSERT_EQ(map.points.size(), 1u);
    EXPECT_EQ(map.points[0].stages[0].clearFlag, 1);
    EXPECT_EQ(map.points[0].stages[0].stageFile, "data\\stg\\Stage01.stg");
    EXPECT_EQ(record_test::Hex(record_test::SavedFile(map)), record_test::Hex(bytes));
}

TEST_F(WorldMapFile, LoadClampsTheStartAndDropsPointsBeyondTheMap)
{
    WorldSpec spec;
    spec.startX = 30;
    spec.startY = 2;
    // Points past the last column or row go, here (20, 0) and (3, 15), while (-1, 0) is kept. The
    // start is clamped instead, 30 to 19.
    spec.points = {{20, 0}, {-1, 0}, {3, 15}, {19, 14}};
    const WorldMap map = Loaded(spec);
    EXPECT_EQ(map.startX, 19);
    EXPECT_EQ(map.startY, 2);
    ASSERT_EQ(map.points.size(), 2u);
    EXPECT_EQ(map.points[0].x, -1);
    EXPECT_EQ(map.points[1].x, 19);
}

TEST_F(WorldMapFile, EntryOfAnOldFileHasKindZeroAndItsOtherFieldsInOrder)
{
    WorldSpec spec;
    spec.version = 95;
    EntrySpec entry;
    // Ten different values show where each one lands. Version 95 stores 11 to 19; if the load did
    // not leave kind out, iconRow would get 12.
    for (int i = 0; i < 10; ++i)
        entry.fields[i] = 10 + i;
    spec.points[0].entries = {entry};
    const WorldMap map = Loaded(spec);
    const WorldMapStage& stage = map.points[0].stages[0];
    EXPECT_EQ(stage.kind, 0);
    EXPECT_EQ(stage.iconRow, 11);
    EXPECT_EQ(stage.clearFlag, 12);
    EXPECT_EQ(stage.confirmOnDecide, 13);
    EXPECT_EQ(stage.replayable, 14);
    EXPECT_EQ(stage.clearEnding, 15);
    EXPECT_EQ(stage.requiredFlag, 16);
    EXPECT_EQ(stage.variableIndex, 17);
    EXPECT_EQ(stage.value, 18);
    EXPECT_EQ(stage.comparison, 19);
}

// Two points may share a cell; the one earlier in the file hides the other from this lookup.
TEST_F(WorldMapFile, FindPointAtGivesTheFirstOfTwoOnOneCell)
{
    WorldSpec spec;
    spec.points = {{4, 4, "a"}, {4, 4, "b"}};
    WorldMap map = Loaded(spec);
    ASSERT_NE(map.FindPointAt(4, 4), nullptr);
    EXPECT_EQ(map.FindPointAt(4, 4)->name, "a");
    EXPECT_EQ(map.FindPointAt(5, 4), nullptr);
    MenuCursor cursor;
    cursor.PushAt(4, 4);
    EXPECT_EQ(FindPointAtCursor(map, cursor), map.FindPointAt(4, 4));
}

TEST_F(WorldMapFile, GridThatDoesNotFitTogetherFailsToLoad)
{
    struct Case {
        const char* what;
        int32_t width, height, stride, shift;
        int cells;
    };
    // Stride 16 contradicts shift 5, as 1 << 5 is 32. Width 0 is refused even with the stride 2
    // and shift 1 that Resize gives it.
    const Case cases[] = {
        {"shift 32", 20, 15, 32, 32, -1},     {"negative shift", 20, 15, 32, -1, -1},
        {"stride not the shift's", 20, 15, 16, 5, 480}, {"stride below the width", 20, 15, 16, 4, -1},
        {"too few cells", 20, 15, 32, 5, 100}, {"width 0", 0, 15, 2, 1, -1},
        {"height 0", 20, 0, 32, 5, 0},
    };
    for (const Case& c : cases) {
        WorldSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.stride = c.stride;
        spec.shift = c.shift;
        spec.cells = c.cells;
        // With no points in the file, the grid alone decides whether the load fails.
        spec.points.clear();
        WorldMap map;
        EXPECT_FALSE(record_test::LoadedFile(map, WorldFile(spec))) << c.what;
    }
    // A grid written by the stage rule (stride above the width) is fine too.
    WorldSpec stageRule;
    // Resize would choose stride 16 for this width. The expected index 15 + (14 << 5) = 463 shows
    // that the load keeps the stored 32.
    stageRule.width = 16;
    stageRule.stride = 32;
    stageRule.shift = 5;
    EXPECT_EQ(Loaded(stageRule).CellIndex(100, 100), 15 + (14 << 5));
}

TEST_F(WorldMapFile, TruncatedFileFails)
{
    const std::string bytes = WorldFile(WorldSpec{});
    // The cut at 8 leaves two integers, 2000 falls among the cells, and the last one takes a
    // single byte from the closing zero.
    for (std::size_t cut : {std::size_t{8}, std::size_t{300}, std::size_t{2000}, bytes.size() - 1}) {
        WorldMap map;
        EXPECT_FALSE(record_test::LoadedFile(map, bytes.substr(0, cut))) << cut;
    }
}

} // namespace
