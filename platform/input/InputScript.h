#pragma once
// Seam for tests and scripted runs: keys pressed and released at given frame numbers, played into
// the key table as the frames go by. Off unless a script is given.
//
// Text form: items separated by white space, ',' or ';'; '#' starts a comment up to the line end.
// An item is <frame>+<key> (press) or <frame>-<key> (release); a key is a letter or digit
// ("Z", "5"), a name (LEFT RIGHT UP DOWN RETURN ENTER ESCAPE ESC SPACE TAB BACK SHIFT CONTROL CTRL
// ALT F1..F24) or a code ("0x5A"). Example: "0+DOWN 31-DOWN 40+Z 41-Z".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ScriptedKey {
    std::int64_t frame;
    int virtualKey;
    bool held;
};

class InputScript {
public:
    // The script of a text; nullopt with a message naming the bad item when it does not parse.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);

    // The script named by the environment: PLAYER_INPUT_SCRIPT holds the text itself, or
    // "@<file>" for a file holding it. nullopt (error empty) when neither is set.
    static std::optional<InputScript> FromEnvironment(std::string& error);

    // Plays every not yet played item of frames up to and including frame into the key table, so a
    // frame skipped by a slow run loses nothing. The frame driver calls it once per frame.
    void ApplyFrame(std::int64_t frame);

    [[nodiscard]] bool Finished() const { return next_ == keys_.size(); }
    [[nodiscard]] const std::vector<ScriptedKey>& Keys() const { return keys_; }

private:
    std::vector<ScriptedKey> keys_; // by frame, in text order within a frame
    std::size_t next_ = 0;
};

// The virtual-key code of a key name of the script form, 0 when the name is unknown.
[[nodiscard]] int VirtualKeyFromName(std::string_view name);

} // namespace platform
