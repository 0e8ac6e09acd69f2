// The demo game played by the real player binary from the title on, with the keys of
// DemoReplay.script, headless, with a fixed seed: twice at 60 frames a second, once at 30 and once
// at 120. All four runs end by the script's Esc with exit code 0, show no box, write no error line
// into the report and leave the same save files byte for byte; the two runs at 60 end on the same
// picture, and the first one's chosen frames match their golden pictures. The second save is the
// one stored for the runs on to the second stage (DemoReplayStage2Test.cpp).
#include "tests/e2e/ReplayHarness.h"

using namespace e2e;

namespace {

TEST_F(DemoReplayTest, TheDemoPlaysTheSameAtEveryFrameRateAndSavesTheSameBytes)
{
    std::vector<ReplayRun> runs(4);
    const int rates[] = {60, 60, 30, 120};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].scriptFiles = {DEMO_REPLAY_SCRIPT};
        runs[i].frameRate = rates[i];
        runs[i].capture = rates[i] == 60;
    }
    for (ReplayRun& run : runs)
        Prepare(run);
    FinishAll(runs);

    for (const ReplayRun& run : runs) {
        SCOPED_TRACE(std::to_string(run.frameRate) + " frames a second" + (run.capture ? ", captured" : ""));
        ExpectCleanEnd(run);
    }

    const std::map<std::string, std::string> saves = SaveFiles(runs[0].game);
    ASSERT_EQ(saves.size(), 2u);
    ASSERT_EQ(saves.count("SaveData01.dat"), 1u);
    ASSERT_EQ(saves.count("SaveData02.dat"), 1u);
    const std::string& second = saves.at("SaveData02.dat");
    EXPECT_EQ(Int32At(second, 8), 590) << "money: the first save's 290 and the clear's 300";
    EXPECT_EQ(Int32At(second, 12), 4) << "scout points: one and one for each of three enemies felled";
    EXPECT_EQ(Int32At(second, 16), 7) << "world map x: the outskirts";
    EXPECT_EQ(Int32At(second, 20), 7) << "world map y";
    if (golden::GoldenUpdateRequested()) {
        fs::create_directories(StoredSecondSave().parent_path());
        std::ofstream(StoredSecondSave(), std::ios::binary) << second;
    } else {
        EXPECT_TRUE(ReadFile(StoredSecondSave()) == second)
            << StoredSecondSave() << " is not this save: the runs on to the second stage start from it; "
            << "PLAYER_UPDATE_GOLDENS=1 stores this one";
    }
    const std::string& first = saves.at("SaveData01.dat");
    EXPECT_EQ(Int32At(first, 0), 443) << "version";
    EXPECT_EQ(Int32At(first, 8), 290) << "money: 300, less a herb at 20, plus one sold at 10";
    EXPECT_EQ(Int32At(first, 12), 1) << "scout points";
    EXPECT_EQ(Int32At(first, 16), 6) << "world map x";
    EXPECT_EQ(Int32At(first, 20), 7) << "world map y";
    // The other runs, at 60, 30 and 120 frames a second, save the same bytes in both slots: the
    // frame rate changes the frame counts, not the rules.
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(std::to_string(runs[i].frameRate) + " frames a second");
        const std::map<std::string, std::string> other = SaveFiles(runs[i].game);
        EXPECT_EQ(other.size(), saves.size());
        for (const auto& [name, bytes] : saves)
            EXPECT_TRUE(other.count(name) == 1 && other.at(name) == bytes) << name << " differs from the first run's";
    }

    // The second run at 60 ends on the same picture as the first: the battles went the same way.
    const std::int64_t last = LastCapturedFrame(runs[0].frames);
    EXPECT_EQ(LastCapturedFrame(runs[1].frames), last);
    const std::optional<platform::XrgbFrame> firstEnd = CapturedFrame(runs[0].frames, last);
    const std::optional<platform::XrgbFrame> secondEnd = CapturedFrame(runs[1].frames, last);
    ASSERT_TRUE(firstEnd.has_value() && secondEnd.has_value());
    EXPECT_TRUE(firstEnd->pixels == secondEnd->pixels);
    ExpectGoldenFrames(runs[0]);
}

} // namespace
