#pragma once
// Once every frame, before the scene runs: input device 0 is polled, by the key configuration when its custom-key
// switch is set, else from the fixed keys and joystick 0. A scripted run (PLAYER_INPUT_SCRIPT) plays
// its keys into the key table first; a scripted press of a key the window procedure acts on (Esc,
// F1 to F8) also reaches the window as WM_KEYDOWN, as a real key press does.
#include "platform/input/InputScript.h"

#include <cstdint>
#include <optional>

class FrameInput {
public:
    // Reads the script from the environment; a script that does not parse is reported and unused.
    FrameInput();

    // Once per frame, on the game thread.
    void Poll();

    [[nodiscard]] bool Scripted() const { return script_.has_value(); }

private:
    std::optional<platform::InputScript> script_;
    std::int64_t frame_ = 0;
};
