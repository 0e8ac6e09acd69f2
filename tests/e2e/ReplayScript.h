#pragma once
// The replay's key script in a form written by hand and run at any frame rate. Each line is one
// step; frames are counted at 60 frames a second and scaled to the rate of the run:
//
//   wait N          N frames pass
//   tap KEY [n]     KEY held for one frame, n times (default 1), 8 frames from press to press
//   mash KEY n      the same n times, 10 frames from press to press (through a battle, whose
//                   menus and pages take the decide key whenever it comes)
//   golden NAME F   the frame presented as number F (at 60 fps) is compared with golden NAME;
//                   F "last": the last frame kept before the player closed
//   common-end      runs at another rate than 60 end here (Esc); a run at 60 goes on
//   end             Esc: the player closes
//
// '#' starts a comment. A tap lasts one frame at every rate: the trigger latch takes a button
// only after a frame with it released, and a longer press would reach the scene that follows a
// fade as well.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace e2e {

struct ReplayGolden {
    std::string name;
    std::int64_t presentedFrame; // kLastFrame: the last frame kept
};

inline constexpr std::int64_t kLastFrame = -1;

struct ReplayScript {
    std::string keys;                 // the PLAYER_INPUT_SCRIPT text
    std::int64_t lastFrame = 0;       // the frame of the closing Esc
    std::vector<ReplayGolden> goldens;
};

inline constexpr int kTapSpacing = 8;
inline constexpr int kMashSpacing = 10;

// The script of a file at a frame rate; throws std::runtime_error naming a bad line.
inline ReplayScript ReadReplayScript(const std::string& path, int frameRate)
{
    std::ifstream file(path);
    if (!file)
        throw std::runtime_error("cannot open " + path);
    const auto scaled = [frameRate](std::int64_t frames60) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(frames60) * frameRate / 60.0));
    };
    ReplayScript script;
    std::ostringstream keys;
    std::int64_t t = 0;
    int lineNumber = 0;
    bool end = false;
    for (std::string line; std::getline(file, line);) {
        ++lineNumber;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string op;
        if (!(words >> op))
            continue;
        const auto bad = [&] { return std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + line); };
        if (end && op != "golden")
            throw bad(); // nothing is played after the Esc
        if (op == "wait") {
            std::int64_t frames = 0;
            if (!(words >> frames) || frames < 0)
                throw bad();
            t += frames;
        } else if (op == "mash") {
            std::string key;
            int times = 0;
            if (!(words >> key >> times))
                throw bad();
            for (int i = 0; i < times; ++i) {
                keys << scaled(t) << '+' << key << ' ' << scaled(t) + 1 << '-' << key << ' ';
                t += kMashSpacing;
            }
        } else if (op == "tap") {
            std::string key;
            int times = 1;
            if (!(words >> key))
                throw bad();
            if (!(words >> times))
                times = 1;
            for (int i = 0; i < times; ++i) {
                keys << scaled(t) << '+' << key << ' ' << scaled(t) + 1 << '-' << key << ' ';
                t += kTapSpacing;
            }
        } else if (op == "golden") {
            ReplayGolden golden;
            std::string frame;
            if (!(words >> golden.name >> frame))
                throw bad();
            golden.presentedFrame = frame == "last" ? kLastFrame : std::stoll(frame);
            script.goldens.push_back(golden);
        } else if (op == "end" || (op == "common-end" && frameRate != 60)) {
            script.lastFrame = scaled(t);
            keys << scaled(t) << "+ESC " << scaled(t) + 2 << "-ESC";
            if (op == "common-end")
                break; // the goldens below belong to the runs at 60
            end = true;
        } else if (op == "common-end") {
            continue;
        } else {
            throw bad();
        }
    }
    if (script.lastFrame == 0)
        throw std::runtime_error(path + ": no end line");
    script.keys = keys.str();
    return script;
}

} // namespace e2e
