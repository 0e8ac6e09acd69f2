/*
 * Asks the main window to start a track; SetSceneMusic sets the file first, because SendMessage
 * returns only after the window has handled the request.
 */
#include "game/SceneMusic.h"

#include "base/ProcessFlags.h"
#include "media/sound/Bgm.h"
#include "platform/WinConstants.h"

void SetSceneMusic(int track, int channel, const char* fileName)
{
    Bgm.SetFile(track, fileName != nullptr ? fileName : "");
    platform::SendMessage(MainHwnd.load(), platform::WM_USER + 2, static_cast<std::uintptr_t>(channel), track);
}

void ResumeSceneMusic(int track, int channel)
{
    platform::SendMessage(MainHwnd.load(), platform::WM_USER + 2, static_cast<std::uintptr_t>(channel), track);
}
