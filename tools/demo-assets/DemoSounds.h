#pragma once
// Sounds and music made by code for the demo game folder: the eleven system sound effects as
// PCM waves, tunes as standard MIDI files and an Ogg Vorbis tune, so both music paths are used.
#include <cstdint>
#include <vector>

// The wave file of system sound effect id (0..10): a short tone of its own pitch.
[[nodiscard]] std::vector<uint8_t> DemoSoundEffectWave(int id);
// A looping tune for a music track (0 title, 1 world map, 2 stage, 3 battle) as a MIDI file.
[[nodiscard]] std::vector<uint8_t> DemoTuneMidi(int track);
// A few seconds of Ogg Vorbis music: a distinct tone every second (so a resumed position can be
// heard), for the stage or battle track.
[[nodiscard]] std::vector<uint8_t> DemoTuneOgg(double seconds);
