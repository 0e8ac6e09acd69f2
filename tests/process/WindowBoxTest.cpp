// Boxes asked for by a worker are shown on the window thread; without a window the text still
// reaches the user (stderr).
#include "platform/MessageBoxService.h"
#include "platform/WinConstants.h"
#include "platform/window/WindowThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

using namespace platform;

namespace {

// Shows boxes as a desktop would: no dummy driver, no box log, for the length of a test.
class DesktopEnvironment {
public:
    // Both values are saved in the initialisers, before the body removes the variables. With
    // either one set, a box could be answered headless and never reach the presenter under test.
    DesktopEnvironment() : driver_(Save("SDL_VIDEODRIVER")), log_(Save("PLAYER_BOX_LOG"))
    {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("PLAYER_BOX_LOG");
    }
    ~DesktopEnvironment()
    {
        Restore("SDL_VIDEODRIVER", driver_);
        Restore("PLAYER_BOX_LOG", log_);
    }

private:
    static std::optional<std::string> Save(const char* name)
    {
        // The text is copied because a later setenv or unsetenv may invalidate the pointer. An
        // empty optional records that the variable was not set, which differs from being set to an
        // empty text.
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    std::optional<std::string> driver_;
    std::optional<std::string> log_;
};

} // namespace

TEST(WindowBox, BoxFromAWorkerIsShownOnTheWindowThreadAndAnswers)
{
    DesktopEnvironment desktop;
    std::thread::id shownOn;
    std::string shownText;
    // The presenter runs on the thread that serves the queue. What it writes is read by that same
    // thread, so plain variables are enough.
    WindowThread window([&](const std::string& text, const std::string&, unsigned) {
        shownOn = std::this_thread::get_id();
        shownText = text;
        return IDYES;
    });
    int answer = 0;
    std::thread worker([&] {
        answer = ShowSystemMessageBox("text", "caption", MB_YESNO);
        // Posted once the box is answered, so that Get below returns. While it waits, Get serves
        // the worker's request for the box.
        window.Queue().Post({WM_USER, 0, 0});
    });
    WindowMessage message;
    window.Queue().Get(message);
    worker.join();
    EXPECT_EQ(answer, IDYES);
    EXPECT_EQ(shownText, "text");
    EXPECT_EQ(shownOn, std::this_thread::get_id());
}

TEST(WindowBox, WithTheWindowGoneAWorkersBoxGetsItsSafeAnswer)
{
    DesktopEnvironment desktop;
    bool shown = false;
    WindowThread window([&](const std::string&, const std::string&, unsigned) {
        shown = true;
        return IDYES;
    });
    // From here on no window can show a box. The presenter would answer IDYES, so an IDNO below
    // proves that it was not asked.
    window.DetachWindow();
    int answer = 0;
    testing::internal::CaptureStderr();
    std::thread worker([&] { answer = ShowSystemMessageBox("lost?", "caption", MB_YESNO); });
    // This thread joins without serving its queue, so the call in the worker must return by
    // itself; if it waited for the window thread, both would hang. Joining first also puts all its
    // output into the capture.
    worker.join();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(shown);
    EXPECT_EQ(printed, "[caption] lost?\n");
}
