#pragma once
// The Ogg Vorbis player the music code expects of its outside library "Vox.dll": a factory
// CreateVox and player objects with load, play, stop (keeping the position), close, loop count,
// seek and release. Here it is built in, on libvorbisfile; each channel decodes ahead on its own
// thread into about half a second of mixer frames, so the audio callback only copies.
#include <cstdint>

namespace platform::audio {

class Mixer;

class VoxChannel {
public:
    virtual ~VoxChannel() = default;
    // Non-zero when the file (a game path) was opened for playing; the position is the start and
    // the file plays once until SetLoop says otherwise.
    virtual uint8_t Load(const char* file) = 0;
    // Starts, or continues from where Stop left it.
    virtual void Play() = 0;
    // Stops and keeps the position.
    virtual void Stop() = 0;
    // Closes the loaded file; harmless when none is loaded.
    virtual void Close() = 0;
    // How many times the file plays; the end of one play runs straight into the next.
    virtual void SetLoop(int count) = 0;
    // Destroys the object (closing first).
    virtual void Release() = 0;
    // Moves to a position in samples of the file; only 0 (the start) is used.
    virtual void Seek(int position) = 0;
};

using CreateVoxFunction = VoxChannel* (*)();

// What loading the library gives: its CreateVox, or null when the library is missing (only the
// test seam below makes it missing). Channels mix into the output's mixer.
[[nodiscard]] CreateVoxFunction LoadVoxLibrary();
void FreeVoxLibrary();

// Test seam: the library counts as missing. Also PLAYER_NO_OGG_LIBRARY=1 in the environment.
void SimulateVoxLibraryMissing(bool missing);

// A channel on a given mixer, for tests that pull a mixer of their own.
[[nodiscard]] VoxChannel* CreateVoxChannel(Mixer& mixer);

// For tests: waits until the channel has decoded as far ahead as it will (ring full or file
// ended), so a following render hears no underrun.
void WaitUntilDecodedAhead(VoxChannel* channel);

// Level of Ogg music relative to sound effects.
inline constexpr float kOggLevel = 1.0f;

} // namespace platform::audio
