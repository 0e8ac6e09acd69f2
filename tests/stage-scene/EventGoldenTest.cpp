// The message command over the demo game's first stage, in the 8-bit and 32-bit DirectDraw modes:
// the stage as the deployment menu left it, redrawn under the message window with its text. And
// the stage's start page run as the player runs it: on thEvent, with the input script's keys.
#include "data/EventCommands.h"
#include "data/StageMap.h"
#include "game/SceneManager.h"
#include "game/stage/StageScene.h"
#include "media/input/InputState.h"
#include "platform/Cp932.h"
#include "shell/Thread.h"
#include "tests/support/DemoStage.h"
#include "tests/support/GoldenFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EventGolden : public ::testing::TestWithParam<golden::DisplayMode> {};

TEST_P(EventGolden, MessageOverTheStage)
{
    golden::SceneRun run(GetParam());
    ASSERT_TRUE(run.Start(""));
    ASSERT_NO_FATAL_FAILURE(golden::LoadDemoStage());
    CurrentStage.events.clear();
    golden::EnterDemoStage(run);
    run.RunFrames(40);
    auto* stage = dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
    ASSERT_NE(stage, nullptr);

    // One step of the command, as the event thread runs it: no decide yet, so it draws.
    EventAct act;
    act.code = kEventMessage;
    act.stringParams.clear();
    act.stringParams.push_back(EventStringParam(platform::Sjis("とうのうえに　なにかが　ひかっている…")));
    stage->currentAct = &act;
    InputStates[0].buttonBits = 0;
    EXPECT_EQ(stage->CmdMessage(), 0);
    gSceneManager.Present();
    golden::ExpectMatchesGolden(std::string("event-message-") + GetParam().name, run.RunFrames(0));
    stage->currentAct = nullptr;
}

TEST(EventPlay, TheStartPageRunsOnTheEventThreadAndWaitsForTheScriptedKey)
{
    golden::SceneRun run(golden::kDisplayModes[3]);
    // The script's frames go on counting through the page's own frames.
    ASSERT_TRUE(run.Start("70+Z 71-Z"));
    ASSERT_NO_FATAL_FAILURE(golden::LoadDemoStage());
    ASSERT_FALSE(CurrentStage.events.empty());
    golden::EnterDemoStage(run);
    // The page starts once the fade is complete and takes the script's frames up to its key
    // within one frame of the stage.
    run.RunFrames(20);
    auto* stage = dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->state, kStageDeployMenu);
    bool startPageRan = false;
    for (const Event& event : CurrentStage.events)
        for (const EventPage& page : event.pages)
            if (page.timing == kTimingStageStart && event.firedFlag == 1)
                startPageRan = true;
    EXPECT_TRUE(startPageRan);
    EXPECT_FALSE(thEvent.HasHandle());
}

INSTANTIATE_TEST_SUITE_P(Modes, EventGolden, ::testing::Values(golden::kDisplayModes[0], golden::kDisplayModes[3]),
                         golden::ModeName);

} // namespace
