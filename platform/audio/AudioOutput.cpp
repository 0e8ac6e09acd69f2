/*
 * Connects the mixer to an SDL audio device: once OpenDevice has unpaused it, SDL's audio thread
 * calls PullFromMixer for each block. CloseDevice undoes both steps of opening, also after an open
 * that got only as far as the subsystem.
 */
#include "platform/audio/AudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace platform::audio {

namespace {

std::atomic<bool> g_simulateNoDevice{false};

// SDL gives the length in bytes: 4096 bytes of stereo float are 4096 / (4 * 2) = 512 frames.
void PullFromMixer(void* userdata, Uint8* stream, int length)
{
    auto* mixer = static_cast<Mixer*>(userdata);
    const auto frames = static_cast<std::size_t>(length) / (sizeof(float) * kMixChannels);
    mixer->Render(reinterpret_cast<float*>(stream), frames);
}

bool NoDeviceWanted()
{
    if (g_simulateNoDevice)
        return true;
    const char* env = std::getenv("PLAYER_NO_AUDIO_DEVICE");
    return env && std::strcmp(env, "1") == 0;
}

} // namespace

void SimulateNoAudioDevice(bool on)
{
    g_simulateNoDevice = on;
}

AudioOutput::~AudioOutput()
{
    CloseDevice();
}

bool AudioOutput::OpenDevice(std::string& failure)
{
    if (device_ != 0)
        return true;
    if (NoDeviceWanted()) {
        failure = "no audio device (simulated)";
        return false;
    }
    if (!subsystemStarted_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        // Remembered even if the device then fails to open, so a retry does not start the
        // subsystem twice and CloseDevice still balances it.
        subsystemStarted_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 512;
    want.callback = PullFromMixer;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // The final 0 allows no format changes, so the callback keeps receiving the layout that
    // PullFromMixer's division assumes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        failure = SDL_GetError();
        return false;
    }
    device_ = device;
    // SDL opens devices paused; no callback runs before this.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void AudioOutput::CloseDevice()
{
    if (device_ != 0) {
        // Waits for a running callback to end, so the mixer is no longer pulled afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

AudioOutput& Output()
{
    // Never destroyed: music objects that are globals themselves release their sources into it
    // at exit, in whatever order globals end. DS_UnInit closes the device.
    static AudioOutput* const output = new AudioOutput;
    return *output;
}

} // namespace platform::audio
