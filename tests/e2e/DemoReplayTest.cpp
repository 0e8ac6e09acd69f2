// The demo game played by the real player binary from the title on, with the keys of
// DemoReplay.script, headless, with a fixed seed: twice at 60 frames a second, once at 30 and once
// at 120. All four runs end by the script's Esc with exit code 0, show no box, write no error line
// into the report and leave the same save files byte for byte; the two runs at 60 end on the same
// picture, and the first one's chosen frames match their golden pictures.
#include "tests/e2e/PlayerProcess.h"
#include "tests/e2e/ReplayScript.h"

#include "platform/display/BmpReader.h"
#include "tests/support/GoldenFrames.h"
#include "tests/support/SceneRun.h"

#include <iostream>
#include <memory>

using namespace e2e;

namespace {

// The lines a clean run's report holds: the version, machine, display and font reports.
constexpr const char* kReportLinePrefixes[] = {
    "App : ",   "OS : ",   "CPU : ",        "Mem Total : ", "Mem Free : ", "Vir Total : ", "Vir Free : ",
    "HD Free : ", "Mode : ", "Bpp : ",     "VRAM Total : ", "VRAM Free : ", "RR : ",     "MIDI soundfont: ",
    "Font16 : ",
};

std::vector<std::string> UnexpectedReportLines(const std::string& report)
{
    std::vector<std::string> unexpected;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        bool known = false;
        for (const char* prefix : kReportLinePrefixes)
            known = known || line.rfind(prefix, 0) == 0;
        if (!known)
            unexpected.push_back(line);
    }
    return unexpected;
}

std::int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(value);
}

// The save files of a game folder by name.
std::map<std::string, std::string> SaveFiles(const fs::path& game)
{
    std::map<std::string, std::string> saves;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(game / "user_data", error))
        if (entry.path().filename().string().rfind("SaveData", 0) == 0)
            saves[entry.path().filename().string()] = ReadFile(entry.path());
    return saves;
}

// The number of the last frame kept in a capture folder (0 when none was).
std::int64_t LastCapturedFrame(const fs::path& folder)
{
    std::int64_t last = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame_", 0) == 0)
            last = std::max<std::int64_t>(last, std::stoll(name.substr(6, 6)));
    }
    return last;
}

std::optional<platform::XrgbFrame> CapturedFrame(const fs::path& folder, std::int64_t number)
{
    if (number == kLastFrame)
        number = LastCapturedFrame(folder);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.bmp", static_cast<long long>(number));
    const std::string bytes = ReadFile(folder / name);
    const platform::BmpReadResult read = platform::ReadBmp(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!read.ok || read.image.width != platform::kFrameWidth || read.image.height != platform::kFrameHeight)
        return std::nullopt;
    platform::XrgbFrame frame;
    frame.number = static_cast<std::uint64_t>(number);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = 0xFF000000u | read.image.Rgb(x, y);
    return frame;
}

struct ReplayRun {
    int frameRate = 60;
    bool capture = false;
    fs::path game;
    fs::path boxes;
    fs::path frames;
    ReplayScript script;
    std::unique_ptr<Player> player;
    std::chrono::steady_clock::time_point started;
    int exitCode = -1;
    double seconds = 0;
};

class DemoReplayTest : public PlayerProcessTest {
protected:
    // The game folder for a run: the demo at the run's frame rate, without the frame-rate overlay
    // (it would make the frames differ from run to run).
    void Prepare(ReplayRun& run)
    {
        run.game = GameFolder();
        std::ofstream(run.game / "System.ini", std::ios::binary)
            << "Direct3D=0\nBgm=1\nSeVolume=0\nWindowMode=1\nBpp=0\nFrameRate=" << run.frameRate
            << "\nVSync=2\nTestMode=0\nExit\n";
        const std::string tag = std::to_string(run.frameRate) + "-" + std::to_string(++runCount_);
        run.boxes = runtime / ("boxes-" + tag + ".txt");
        run.frames = runtime / ("frames-" + tag);
        run.script = ReadReplayScript(DEMO_REPLAY_SCRIPT, run.frameRate);
        const fs::path keys = runtime / ("keys-" + tag + ".txt");
        std::ofstream(keys) << run.script.keys;
        Environment environment = With({{"PLAYER_RANDOM_SEED", "1"},
                                        {"PLAYER_INPUT_SCRIPT", "@" + keys.string()},
                                        {"PLAYER_BOX_LOG", run.boxes.string()},
                                        {"PLAYER_FONT_FILE", golden::kPinnedFontFile}});
        if (run.capture)
            environment["PLAYER_FRAME_CAPTURE"] = std::to_string(kCaptureEvery) + ":" + run.frames.string();
        run.started = std::chrono::steady_clock::now();
        run.player = std::make_unique<Player>(run.game, environment);
    }

    // Waits for all runs together, so that each one's time is its own.
    static void FinishAll(std::vector<ReplayRun>& runs)
    {
        std::int64_t longest = 0;
        for (const ReplayRun& run : runs)
            longest = std::max(longest, run.script.lastFrame * 1000 / run.frameRate);
        // Real time at the runs' rates, with room for a loaded machine.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(longest * 4 + 60000);
        for (bool waiting = true; waiting && std::chrono::steady_clock::now() < deadline;) {
            waiting = false;
            for (ReplayRun& run : runs) {
                if (run.exitCode != -1)
                    continue;
                run.exitCode = run.player->WaitExit(0);
                if (run.exitCode == -1) {
                    waiting = true;
                    continue;
                }
                run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
                std::cout << "replay at " << run.frameRate << " frames a second: " << run.seconds << " s, "
                          << run.script.lastFrame << " frames\n";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static constexpr int kCaptureEvery = 10;

private:
    int runCount_ = 0;
};

TEST_F(DemoReplayTest, TheDemoPlaysTheSameAtEveryFrameRateAndSavesTheSameBytes)
{
    std::vector<ReplayRun> runs(4);
    const int rates[] = {60, 60, 30, 120};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        runs[i].frameRate = rates[i];
        runs[i].capture = rates[i] == 60;
    }
    for (ReplayRun& run : runs)
        Prepare(run);
    FinishAll(runs);

    for (const ReplayRun& run : runs) {
        SCOPED_TRACE(std::to_string(run.frameRate) + " frames a second" + (run.capture ? ", captured" : ""));
        EXPECT_EQ(run.exitCode, 0) << "the script's Esc closes the player in order";
        EXPECT_FALSE(fs::exists(run.boxes)) << ReadFile(run.boxes);
        EXPECT_EQ(UnexpectedReportLines(ReadFile(run.game / "Report_Game.txt")), std::vector<std::string>{});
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
    for (const ReplayGolden& golden : runs[0].script.goldens) {
        SCOPED_TRACE(golden.name);
        if (golden.presentedFrame != kLastFrame) {
            ASSERT_EQ(golden.presentedFrame % kCaptureEvery, 0) << "only every " << kCaptureEvery << "th frame is kept";
        }
        const std::optional<platform::XrgbFrame> frame = CapturedFrame(runs[0].frames, golden.presentedFrame);
        ASSERT_TRUE(frame.has_value()) << "frame " << golden.presentedFrame << " was not captured";
        EXPECT_TRUE(golden::MatchesGolden("replay-" + golden.name, *frame));
    }
}

} // namespace
