// The scenes between the stages of the demo game after a new game: the intermission's menu, its
// shop choosing how many herbs to buy, its save list, and the world map with the cursor on the
// cleared outskirts (both stages' icons showing).
#include "data/GameProgress.h"
#include "game/NewGame.h"
#include "tests/support/GoldenFrames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

struct BetweenRow {
    const char* name;
    SceneType scene;
    bool outskirtsCleared;
    const char* script;
    int frames;
};

const BetweenRow kBetweenRows[] = {
    {"intermission-menu", kSceneIntermission, false, "", 40},
    // おみせ, かう, the herb, one more.
    {"shop", kSceneIntermission, false,
     "40+DOWN 41-DOWN 43+DOWN 44-DOWN 46+DOWN 47-DOWN 50+Z 51-Z 54+Z 55-Z 58+Z 59-Z 62+UP 63-UP", 70},
    // Up from the top wraps round to しゅうりょう; four rows up stands セーブ.
    {"savelist", kSceneIntermission, false, "40+UP 41-UP 43+UP 44-UP 46+UP 47-UP 49+UP 50-UP 53+Z 54-Z", 60},
    {"worldmap-point", kSceneWorldMap, true, "", 40},
};

// The modes that differ most: the 8-bit palette and the 32-bit window.
const golden::DisplayMode kBetweenModes[] = {golden::kDisplayModes[0], golden::kDisplayModes[4]};

void PrintTo(const BetweenRow& row, std::ostream* out) { *out << row.name; }

std::string RowAndModeName(const ::testing::TestParamInfo<std::tuple<BetweenRow, golden::DisplayMode>>& param)
{
    std::string name = std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

class BetweenStagesGolden : public ::testing::TestWithParam<std::tuple<BetweenRow, golden::DisplayMode>> {};

TEST_P(BetweenStagesGolden, MatchesTheStoredFrame)
{
    const auto& [row, mode] = GetParam();
    golden::SceneRun run(mode);
    ASSERT_TRUE(run.Start(row.script));
    CurrentProgress = GameProgress(); // nothing carried over from an earlier row
    StartNewGame();
    if (row.outskirtsCleared) {
        CurrentProgress.flags[1] = 1;
        CurrentProgress.worldMapX = 7;
        CurrentProgress.worldMapY = 7;
    }
    run.EnterScene(row.scene);
    golden::ExpectMatchesGolden(std::string(row.name) + "-" + mode.name, run.RunFrames(row.frames));
}

INSTANTIATE_TEST_SUITE_P(RowsAndModes, BetweenStagesGolden,
                         ::testing::Combine(::testing::ValuesIn(kBetweenRows), ::testing::ValuesIn(kBetweenModes)),
                         RowAndModeName);

} // namespace
