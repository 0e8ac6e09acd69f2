#pragma once
// The replay's key script in a form written by hand and run at any frame rate. Each line is one
// step; frames are counted at 60 frames a second and scaled to the rate of the run:
//
//   wait N [fixed F]      N frames pass
//   tap KEY [n]           KEY held for one frame, n times (default 1), 8 frames from press to press
//   mash KEY n [fixed F]  the same n times, 10 frames from press to press (through a battle, whose
//                         menus and pages take the decide key whenever it comes)
//   golden NAME F         the frame presented as number F (at 60 fps) is compared with golden
//                         NAME; F "last": the last frame kept before the player closed
//   end                   Esc: the player closes
//   closes                the game has ended itself by here (a game over, the last stage's
//                         clear): no Esc is pressed, and a player still running fails the run
//
// '#' starts a comment. A tap lasts one frame at every rate: the trigger latch takes a button
// only after a frame with it released, and a longer press would reach the scene that follows a
// fade as well.
//
// "fixed F": F of the stretch's N (or n x 10) frames take one frame each at every rate and are not
// scaled. A battle has such steps: its timeline advances one round every second frame, and each
// change of its state takes a frame, however fast the frames come; so at 30 frames a second a
// battle takes longer, and at 120 less long, than its scaled counts alone. A mash spreads its
// presses evenly over the whole stretch at every rate.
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
    std::int64_t lastFrame = 0;       // the frame of the closing Esc, or by which the game closes
    bool closesItself = false;        // ended by "closes": the game's own end, not an Esc
    std::vector<ReplayGolden> goldens;
};

inline constexpr int kTapSpacing = 8;
inline constexpr int kMashSpacing = 10;

struct ReplayScriptLine {
    std::string where; // file:line
    std::string text;
};

// The lines of files one after the other (a start shared by runs, then the part of one run).
inline std::vector<ReplayScriptLine> ReadReplayScriptLines(const std::vector<std::string>& paths)
{
    std::vector<ReplayScriptLine> lines;
    for (const std::string& path : paths) {
        std::ifstream file(path);
        if (!file)
            throw std::runtime_error("cannot open " + path);
        int number = 0;
        for (std::string line; std::getline(file, line);)
            lines.push_back({path + ":" + std::to_string(++number), line});
    }
    return lines;
}

// The script of files played one after the other at a frame rate; throws std::runtime_error
// naming a bad line.
inline ReplayScript ReadReplayScript(const std::vector<std::string>& paths, int frameRate)
{
    const auto scaled = [frameRate](std::int64_t frames60) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(frames60) * frameRate / 60.0));
    };
    ReplayScript script;
    std::ostringstream keys;
    std::int64_t t = 0;     // frames at 60 frames a second, scaled to the rate
    std::int64_t fixed = 0; // frames at every rate, not scaled
    const auto at = [&](std::int64_t frames60) { return scaled(frames60) + fixed; };
    // The optional "fixed F" after a step's numbers; F may not exceed the stretch's frames.
    const auto fixedFrames = [](std::istringstream& words, std::int64_t stretch) -> std::int64_t {
        std::string word;
        std::int64_t frames = 0;
        if (!(words >> word))
            return 0;
        if (word != "fixed" || !(words >> frames) || frames < 0 || frames > stretch)
            return -1;
        return frames;
    };
    bool end = false;
    for (const ReplayScriptLine& scriptLine : ReadReplayScriptLines(paths)) {
        const std::string line = scriptLine.text.substr(0, scriptLine.text.find('#'));
        std::istringstream words(line);
        std::string op;
        if (!(words >> op))
            continue;
        const auto bad = [&] { return std::runtime_error(scriptLine.where + ": " + line); };
        if (end && op != "golden")
            throw bad(); // nothing is played after the end
        if (op == "wait") {
            std::int64_t frames = 0;
            if (!(words >> frames) || frames < 0)
                throw bad();
            const std::int64_t unscaled = fixedFrames(words, frames);
            if (unscaled < 0)
                throw bad();
            t += frames - unscaled;
            fixed += unscaled;
        } else if (op == "mash") {
            std::string key;
            int times = 0;
            if (!(words >> key >> times) || times < 1)
                throw bad();
            const std::int64_t stretch = std::int64_t{times} * kMashSpacing;
            const std::int64_t unscaled = fixedFrames(words, stretch);
            if (unscaled < 0)
                throw bad();
            const std::int64_t first = at(t);
            const std::int64_t length = scaled(t + stretch - unscaled) - scaled(t) + unscaled;
            for (int i = 0; i < times; ++i) {
                const std::int64_t press = first + std::llround(static_cast<double>(i) * length / times);
                keys << press << '+' << key << ' ' << press + 1 << '-' << key << ' ';
            }
            t += stretch - unscaled;
            fixed += unscaled;
        } else if (op == "tap") {
            std::string key;
            int times = 1;
            if (!(words >> key))
                throw bad();
            if (!(words >> times))
                times = 1;
            for (int i = 0; i < times; ++i) {
                keys << at(t) << '+' << key << ' ' << at(t) + 1 << '-' << key << ' ';
                t += kTapSpacing;
            }
        } else if (op == "golden") {
            ReplayGolden golden;
            std::string frame;
            if (!(words >> golden.name >> frame))
                throw bad();
            golden.presentedFrame = frame == "last" ? kLastFrame : std::stoll(frame);
            script.goldens.push_back(golden);
        } else if (op == "end") {
            script.lastFrame = at(t);
            keys << at(t) << "+ESC " << at(t) + 2 << "-ESC";
            end = true;
        } else if (op == "closes") {
            script.lastFrame = at(t);
            script.closesItself = true;
            end = true;
        } else {
            throw bad();
        }
    }
    if (script.lastFrame == 0)
        throw std::runtime_error((paths.empty() ? std::string("no script") : paths.back()) + ": no end line");
    script.keys = keys.str();
    return script;
}

} // namespace e2e
