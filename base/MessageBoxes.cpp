/*
 * Passes each message to the installed full-screen function or, when none is set, to the system
 * box. That function is shared between threads behind a mutex. The error helpers all go through
 * ShowMessageBox, and OutOfMemory asks for the close once its box has returned.
 */
#include "base/MessageBoxes.h"

#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/MessageBoxService.h"
#include "platform/WinConstants.h"

#include <mutex>
#include <string>

namespace {


struct FullScreenBox {
    std::mutex lock;
    std::function<int(const char*, const char*, unsigned)> show;
};

FullScreenBox& FullScreen()
{
    static FullScreenBox box;
    return box;
}

} // namespace

void SetFullScreenMessageBox(std::function<int(const char*, const char*, unsigned)> box)
{
    // An empty function is accepted and brings the system box back.
    std::lock_guard guard(FullScreen().lock);
    FullScreen().show = std::move(box);
}

int ShowMessageBox(const char* text, const char* caption, unsigned type)
{
    std::function<int(const char*, const char*, unsigned)> fullScreen;
    {
        std::lock_guard guard(FullScreen().lock);
        // Copied out so that the box runs without the lock; otherwise a box left open would block
        // SetFullScreenMessageBox and the boxes of other threads.
        fullScreen = FullScreen().show;
    }
    if (fullScreen)
        return fullScreen(text, caption, type);
    return platform::ShowSystemMessageBox(text, caption, type);
}

void ErrorBox(const char* text)
{
    ShowMessageBox(text, platform::Sjis("エラー"), platform::MB_OK);
}

void ErrorBoxF(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kBoxBuffer, format, arguments);
    va_end(arguments);
    ErrorBox(text.c_str());
}

void OutOfMemory()
{
    ErrorBox(platform::Sjis("メモリが不足しています！"));
    platform::RequestCloseAfterFailure();
}
