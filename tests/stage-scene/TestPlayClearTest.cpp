// F7 of test play while a page of the stage waits for its key: the key sends the stage to its
// clear, and the code that fired the page, going on once the page has ended, keeps that clear
// instead of setting the state it would have gone on to (here the deployment menu).
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/EventCommands.h"
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "platform/Cp932.h"
#include "tests/support/InlinePageRunner.h"

namespace stage_test {
namespace {

class TestPlayClearTest : public StageSceneTest {
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        EventAct message;
        message.code = kEventMessage;
        message.m_nValParam.assign(4, 0);
        message.stringParams.push_back(EventStringParam(platform::Sjis("まってね")));
        Event start;
        start.pages.assign(1, EventPage());
        start.pages[0].timing = kTimingStageStart;
        start.pages[0].acts.push_back(message);
        CurrentStage.events.push_back(start);
    }

    test_support::InlinePageRunner runner;
};

TEST_F(TestPlayClearTest, F7WhileThePageWaitsClearsTheStageOnceThePageHasEnded)
{
    const int32_t money = CurrentProgress.money;
    StageScene* stage = nullptr;
    // The key's change, made while the page waits; the decide key two steps later ends the page.
    runner.input = [&stage](int step, InputState& input) {
        if (step == 2 && stage != nullptr) {
            stage->state = kStageClear;
            stage->subState = 0;
        }
        input.buttonBits = step == 4 ? 1 : 0;
    };
    stage = &MakeScene();
    ASSERT_TRUE(RunUntil([&] { return runner.pagesRun == 1; }));
    for (int frame = 0; frame < 5; ++frame)
        Step();
    EXPECT_EQ(stage->state, kStageClear);
    EXPECT_EQ(stage->eventResult, kEventResultClear);
    EXPECT_EQ(CurrentProgress.money, money + kClearMoney) << "the clear's reward, once";
}

TEST_F(TestPlayClearTest, WithoutTheKeyThePageGoesOnToTheDeploymentMenu)
{
    runner.PressDecideAt(4);
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(stage.eventResult, kEventResultNone);
}

} // namespace
} // namespace stage_test
