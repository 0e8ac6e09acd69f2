#pragma once
// One emulated MIDI stream: the queue of buffers given to MidiStreamOut and the clock that plays
// them. The calls of MidiStreamOut.h come from the game's threads; FramesUntilNextEvent and
// Advance come from the synth inside the audio callback. One lock guards both sides.
#include "platform/audio/MidiStreamOut.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

namespace platform::audio {

class MidiSynth;

class MidiOutStream {
public:
    MidiOutStream(MidiSynth& synth, MidiCallbackQueue* callback);

    void SetTimeDivision(uint32_t division);
    uint32_t Out(MidiHeader* header);
    void Restart();
    void Pause();
    void Stop(); // also the reset: every buffer returned, notes off

    static constexpr std::size_t kNoEvent = std::numeric_limits<std::size_t>::max();
    // Audio side, under the mixer lock: frames until the next event is due (kNoEvent: none).
    std::size_t FramesUntilNextEvent();
    // Audio side: frames have been rendered; sends every event that is now due.
    void Advance(std::size_t frames);

private:
    struct Queued {
        MidiHeader* header;
        std::vector<uint8_t> events;
        std::size_t at = 0;
    };

    double SamplesPerTick() const;
    void ReturnAllLocked();
    void FinishFrontLocked();
    bool PrepareWaitLocked();
    void DispatchLocked();

    MidiSynth& synth_;
    MidiCallbackQueue* callback_;
    std::mutex lock_;
    std::deque<Queued> queue_;
    bool running_ = false;
    uint32_t division_ = 96;
    uint32_t tempo_ = 500000; // microseconds per quarter note
    bool haveWait_ = false;
    double waitSamples_ = 0; // until the event at the front's cursor
};

} // namespace platform::audio
