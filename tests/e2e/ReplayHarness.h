#pragma once
// The demo game played by the real player binary with the keys of a replay script (ReplayScript.h):
// headless, with a fixed seed and pinned font, in a fresh demo folder per run, optionally started
// from stored save files, every tenth frame captured. Runs are started together and waited for
// together, so that each one's time is its own.
#include "tests/e2e/PlayerProcess.h"
#include "tests/e2e/ReplayScript.h"

#include "platform/display/BmpReader.h"
#include "tests/support/GoldenFrames.h"
#include "tests/support/SceneRun.h"

#include <iostream>
#include <memory>
#include <optional>

namespace e2e {

// The lines a clean run's report holds: the version, machine, display and font reports.
inline constexpr const char* kReportLinePrefixes[] = {
    "App : ",   "OS : ",   "CPU : ",        "Mem Total : ", "Mem Free : ", "Vir Total : ", "Vir Free : ",
    "HD Free : ", "Mode : ", "Bpp : ",     "VRAM Total : ", "VRAM Free : ", "RR : ",     "MIDI soundfont: ",
    "Font16 : ",
};

inline std::vector<std::string> UnexpectedReportLines(const std::string& report)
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

inline std::int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(value);
}

// The save files of a game folder by name.
inline std::map<std::string, std::string> SaveFiles(const fs::path& game)
{
    std::map<std::string, std::string> saves;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(game / "user_data", error))
        if (entry.path().filename().string().rfind("SaveData", 0) == 0)
            saves[entry.path().filename().string()] = ReadFile(entry.path());
    return saves;
}

// The number of the last frame kept in a capture folder (0 when none was).
inline std::int64_t LastCapturedFrame(const fs::path& folder)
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

inline std::optional<platform::XrgbFrame> CapturedFrame(const fs::path& folder, std::int64_t number)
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

// The second save of the replay through the first stage, as stored for the runs that start from
// it (REPLAY_SAVES: tests/golden/saves of the source tree).
inline fs::path StoredSecondSave()
{
    return fs::path(REPLAY_SAVES) / "replay-SaveData02.dat";
}

struct ReplayRun {
    std::vector<std::string> scriptFiles;
    std::map<std::string, std::string> startSaves; // user_data files by name, written before the start
    Environment environment;                        // more of the player's environment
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
        if (!run.startSaves.empty())
            fs::create_directories(run.game / "user_data");
        for (const auto& [name, bytes] : run.startSaves)
            std::ofstream(run.game / "user_data" / name, std::ios::binary) << bytes;
        const std::string tag = std::to_string(run.frameRate) + "-" + std::to_string(++runCount_);
        run.boxes = runtime / ("boxes-" + tag + ".txt");
        run.frames = runtime / ("frames-" + tag);
        run.script = ReadReplayScript(run.scriptFiles, run.frameRate);
        const fs::path keys = runtime / ("keys-" + tag + ".txt");
        std::ofstream(keys) << run.script.keys;
        Environment environment = With({{"PLAYER_RANDOM_SEED", "1"},
                                        {"PLAYER_INPUT_SCRIPT", "@" + keys.string()},
                                        {"PLAYER_BOX_LOG", run.boxes.string()},
                                        {"PLAYER_FONT_FILE", golden::kPinnedFontFile}});
        for (const auto& [name, value] : run.environment)
            environment[name] = value;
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
                std::cout << "replay " << fs::path(run.scriptFiles.back()).stem().string() << " at " << run.frameRate << " frames a second: " << run.seconds << " s, "
                          << run.script.lastFrame << " frames\n";
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // The run ended as its script says (the Esc, or the game's own end) with exit code 0, without
    // a box or a report line beyond the start-up ones.
    static void ExpectCleanEnd(const ReplayRun& run)
    {
        EXPECT_EQ(run.exitCode, 0) << (run.script.closesItself ? "the game ends itself in order"
                                                                : "the script's Esc closes the player in order");
        EXPECT_FALSE(fs::exists(run.boxes)) << ReadFile(run.boxes);
        EXPECT_EQ(UnexpectedReportLines(ReadFile(run.game / "Report_Game.txt")), std::vector<std::string>{});
    }

    // The script's chosen frames of a captured run against their golden pictures.
    static void ExpectGoldenFrames(const ReplayRun& run)
    {
        for (const ReplayGolden& golden : run.script.goldens) {
            SCOPED_TRACE(golden.name);
            if (golden.presentedFrame != kLastFrame) {
                ASSERT_EQ(golden.presentedFrame % kCaptureEvery, 0) << "only every " << kCaptureEvery << "th frame is kept";
            }
            const std::optional<platform::XrgbFrame> frame = CapturedFrame(run.frames, golden.presentedFrame);
            ASSERT_TRUE(frame.has_value()) << "frame " << golden.presentedFrame << " was not captured";
            EXPECT_TRUE(golden::MatchesGolden("replay-" + golden.name, *frame));
        }
    }

    static constexpr int kCaptureEvery = 10;

private:
    int runCount_ = 0;
};

} // namespace e2e
