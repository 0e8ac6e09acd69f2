/*
 * Poll plays the current script frame into the key table, forwards newly pressed window keys as
 * messages, then polls device 0, so scripted keys are in place before the device reads them.
 */
#include "shell/FrameInput.h"

#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "media/input/InputState.h"
#include "media/input/KeyConfig.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"

#include <string>

namespace {

constexpr int kJoystickRetryDelay = 60;
constexpr int kFirstWindowKey = platform::VK_F1;
constexpr int kLastWindowKey = platform::VK_F1 + 7; // F8

bool IsWindowKey(int key)
{
    return key == platform::VK_ESCAPE || (key >= kFirstWindowKey && key <= kLastWindowKey);
}

} // namespace

// A failed parse leaves its text in error; an empty error brings no report.
FrameInput::FrameInput()
{
    std::string error;
    script_ = platform::InputScript::FromEnvironment(error);
    if (!error.empty())
        ReportPrintf(platform::Sjis("PLAYER_INPUT_SCRIPT を読めません：%s"), error.c_str());
}

void FrameInput::Poll()
{
    if (script_) {
        // The state before the script's frame is kept so that only a change from up to down posts
        // a message: F5 held over frames 10 to 12 posts once, at frame 10.
        bool heldBefore[256] = {};
        for (int key = 0; key < 256; ++key)
            heldBefore[key] = IsWindowKey(key) && platform::IsKeyHeld(key);
        script_->ApplyFrame(frame_);
        for (int key = 0; key < 256; ++key)
            if (IsWindowKey(key) && !heldBefore[key] && platform::IsKeyHeld(key))
                platform::PostMessage(MainHwnd.load(), platform::WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0);
    }
    ++frame_;
    InputState& device = InputStates[0];
    if (KeyConfiguration.useCustomKeys != 0)
        device.PollConfig(1, kJoystickRetryDelay);
    else
        device.PollFixed(0, 3, kJoystickRetryDelay);
}
