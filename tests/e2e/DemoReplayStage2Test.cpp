// The replay goes on from its second save, stored in tests/golden/saves: two more runs of the real
// player at 60 frames a second, started together in folders that hold that save. Both load slot 2
// from the title, walk the world map over the bridge to the fort and play its first turn
// (DemoReplayStage2.script); then Sera falls to Garo and the game-over page ends the game
// (DemoReplayGameOver.script), or she reaches the star room and its clear ends the game
// (DemoReplayGameEnd.script). Both end by themselves with exit code 0, without a box or an error
// line in the report, leave the save as it was and match their chosen golden frames.
#include "tests/e2e/ReplayHarness.h"

using namespace e2e;

namespace {

std::string ReplayScriptFile(const char* name)
{
    return (fs::path(REPLAY_SCRIPTS) / name).string();
}

TEST_F(DemoReplayTest, FromTheSecondSaveTheFortEndsTheGameByAGameOverOrByItsClear)
{
    const std::string save = ReadFile(StoredSecondSave());
    ASSERT_FALSE(save.empty()) << StoredSecondSave() << " is missing (the replay through the first stage stores it)";

    std::vector<ReplayRun> runs(2);
    const char* const endings[] = {"DemoReplayGameOver.script", "DemoReplayGameEnd.script"};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].scriptFiles = {ReplayScriptFile("DemoReplayStage2.script"), ReplayScriptFile(endings[i])};
        runs[i].startSaves = {{"SaveData02.dat", save}};
        runs[i].capture = true;
    }
    for (ReplayRun& run : runs)
        Prepare(run);
    FinishAll(runs);

    for (const ReplayRun& run : runs) {
        SCOPED_TRACE(run.scriptFiles.back());
        ASSERT_TRUE(run.script.closesItself);
        ExpectCleanEnd(run);
        // Neither a game over nor the end of the game writes a save.
        EXPECT_TRUE(SaveFiles(run.game) == run.startSaves) << "the saves changed";
        ExpectGoldenFrames(run);
    }
}

} // namespace
