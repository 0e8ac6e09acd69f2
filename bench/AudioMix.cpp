// Mixing one second of 16 sound-effect voices plus MIDI music through FluidSynth, beside the
// second of real time it covers (the "realtime" counter: seconds of audio mixed per second).
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiStreamOut.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/SoundBuffer.h"
#include "platform/audio/WaveFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace platform::audio;

namespace {

// Appends v as four bytes in the machine's own byte order. MidiEvents calls it three times per
// event, so each event takes 12 bytes.
void Put(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}

// Chords of four notes every eighth note, a few hundred events.
std::vector<uint8_t> MidiEvents()
{
    std::vector<uint8_t> events;
    for (int bar = 0; bar < 64; ++bar) {
        for (int voice = 0; voice < 4; ++voice) {
            // Only voice 0 carries a delta, 120 ticks. The other three follow at delta 0, so the
            // four notes of a bar start together.
            Put(events, voice == 0 ? 120 : 0);
            Put(events, 0);
            // A note-on packed low byte first: status 0x90 with the voice as channel, then the
            // note, then velocity 0x60. Bar 6, voice 2 gives note 48 + 14 + 1 = 63, so 0x00603F92.
            Put(events, 0x00600090u | (static_cast<uint32_t>(48 + voice * 7 + bar % 5) << 8) | (voice & 3));
        }
    }
    return events;
}

void MixSixteenVoicesAndMidi(benchmark::State& state)
{
    Mixer& mixer = Output().GetMixer();
    const auto tone = SynthesiseTone(22050, 440, 1.0, 0.3);
    std::vector<std::unique_ptr<SoundBuffer>> voices;
    for (int i = 0; i < 16; ++i) {
        auto voice = SoundBuffer::Create(mixer, MakePcmFormat(1, 16, 22050), static_cast<uint32_t>(tone.size()));
        std::memcpy(voice->Lock().data(), tone.data(), tone.size());
        voice->Unlock();
        voice->SetVolume(-600);
        voices.push_back(std::move(voice));
    }

    // Declared before the stream that is given its address, and still alive when the stream is
    // closed at the end.
    MidiCallbackQueue queue;
    MidiStreamHandle stream = nullptr;
    // Failure to open is no error here: the sixteen voices are then measured alone, and the label
    // says so.
    const bool midi = MidiStreamOpen(&stream, &queue) == MMSYSERR_NOERROR;
    std::vector<uint8_t> events = MidiEvents();
    MidiHeader header;
    if (midi) {
        MidiStreamProperty(stream, 480, MIDIPROP_SET | MIDIPROP_TIMEDIV);
        MidiStreamRestart(stream);
    }
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        // Rewinding the voices and queuing the events again stays outside the timing, so each pass
        // mixes the same material from its start.
        state.PauseTiming();
        for (auto& voice : voices) {
            voice->Stop();
            voice->SetCurrentPosition(0);
            voice->Play();
        }
        if (midi) {
            MidiStreamStop(stream);
            header.lpData = events.data();
            header.dwBufferLength = header.dwBytesRecorded = static_cast<uint32_t>(events.size());
            // The header is reused on every pass, so flags left from the previous one are cleared
            // before it is prepared again.
            header.dwFlags = 0;
            MidiOutPrepareHeader(stream, &header);
            MidiStreamOut(stream, &header);
            MidiStreamRestart(stream);
        }
        state.ResumeTiming();
        // The division rounds down and the extra block makes up for it, so at least one second is
        // mixed. A rate of 44100 would give 86 + 1 blocks, 44544 frames.
        for (int block = 0; block < kMixRate / 512 + 1; ++block)
            mixer.Render(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    // One iteration stands for one second of sound, so iterations per second read directly as a
    // multiple of real time.
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(midi ? "with MIDI (" + MidiSynth::Shared()->SoundFont() + ")" : "without MIDI: no soundfont");
    if (midi) {
        MidiOutReset(stream);
        MidiStreamClose(stream);
    }
}

} // namespace

BENCHMARK(MixSixteenVoicesAndMidi)->Unit(benchmark::kMillisecond);
