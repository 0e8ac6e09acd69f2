// The demo game's first stage after a new game, in the 8-bit and 32-bit DirectDraw modes: the
// deployment menu, the objectives window, Sera's action menu after a move, an enemy's move in the
// enemy phase and the stage-clear banner. The stage's events are left out, so that the frames show
// the scene's own drawing only.
#include "data/StageMap.h"
#include "game/SceneManager.h"
#include "game/stage/StageScene.h"
#include "tests/support/DemoStage.h"
#include "tests/support/GoldenFrames.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

// Deploy Sera on the anchor and start the attack; then pick her and step right.
#define DEPLOY_AND_START                                                                                              \
    "40+Z 41-Z 43+Z 44-Z 46+Z 47-Z 49+X 50-X 52+X 53-X 55+DOWN 56-DOWN 58+DOWN 59-DOWN 61+DOWN 62-DOWN "            \
    "64+DOWN 65-DOWN 67+DOWN 68-DOWN 70+Z 71-Z 73+UP 74-UP 76+Z 77-Z"
constexpr const char* kDeployAndStart = DEPLOY_AND_START;
constexpr const char* kDeployAndMove = DEPLOY_AND_START " 80+Z 81-Z 83+RIGHT 84-RIGHT 86+Z 87-Z";
#undef DEPLOY_AND_START

struct StageRow {
    const char* name;
    const char* script;
    int frames;
    int jumpToState; // -1: none; else the state set after the frames, with side for the enemy phase
    int framesAfter;
};

const StageRow kStageRows[] = {
    {"deployment", "", 40, -1, 0},
    {"objectives", "40+DOWN 41-DOWN 43+DOWN 44-DOWN 46+DOWN 47-DOWN 49+DOWN 50-DOWN 52+Z 53-Z", 60, -1, 0},
    {"action-menu", kDeployAndMove, 95, -1, 0},
    {"enemy-moving", kDeployAndStart, 80, kStageNextEnemy, 8},
    {"clear-banner", kDeployAndStart, 80, kStageClear, 30},
};

const golden::DisplayMode kStageModes[] = {golden::kDisplayModes[0], golden::kDisplayModes[3]};

void PrintTo(const StageRow& row, std::ostream* out) { *out << row.name; }

std::string RowAndModeName(const ::testing::TestParamInfo<std::tuple<StageRow, golden::DisplayMode>>& param)
{
    std::string name = std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}

class StageGolden : public ::testing::TestWithParam<std::tuple<StageRow, golden::DisplayMode>> {};

TEST_P(StageGolden, MatchesTheStoredFrame)
{
    const auto& [row, mode] = GetParam();
    golden::SceneRun run(mode);
    ASSERT_TRUE(run.Start(row.script));
    ASSERT_NO_FATAL_FAILURE(golden::LoadDemoStage());
    CurrentStage.events.clear();
    golden::EnterDemoStage(run);
    platform::XrgbFrame frame = run.RunFrames(row.frames);
    if (row.jumpToState >= 0) {
        auto* stage = dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
        ASSERT_NE(stage, nullptr);
        if (row.jumpToState == kStageNextEnemy)
            stage->side = kPhaseEnemy;
        stage->state = row.jumpToState;
        stage->subState = 0;
        frame = run.RunFrames(row.framesAfter);
    }
    golden::ExpectMatchesGolden(std::string("stage-") + row.name + "-" + mode.name, frame);
}

INSTANTIATE_TEST_SUITE_P(RowsAndModes, StageGolden,
                         ::testing::Combine(::testing::ValuesIn(kStageRows), ::testing::ValuesIn(kStageModes)),
                         RowAndModeName);

} // namespace
