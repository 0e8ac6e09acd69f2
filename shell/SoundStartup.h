#pragma once
// Start-up's calls into the sound layer: the eleven system sound effects on an 8-bit mono
// 22050 Hz output, and the music manager with two channels and four tracks, which the window
// procedure drives on WM_USER+2.
#include "shell/StartupLayers.h"

class DeviceSoundLayer : public SoundLayer {
public:
    bool InitSoundEffects(int seVolume) override;
    void ReleaseSoundEffects() override;
    MusicControl* InitMusic() override;
    void ReleaseMusic() override;
};
