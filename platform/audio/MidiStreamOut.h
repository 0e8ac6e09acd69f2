#pragma once
// The Windows MIDI stream calls the music code uses, emulated on the shared FluidSynth synth:
// open (paused), time division, prepare/unprepare, out, restart, pause, stop, reset, close.
// Buffers hold MIDIEVENTs {delta, stream id, event word[, bytes]}; they are played by the audio
// callback at their delta times, clocked by rendered samples, and report back through a
// callback queue that the stream's own thread serves (done and position callbacks).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace platform::audio {

inline constexpr uint32_t MMSYSERR_NOERROR = 0;
inline constexpr uint32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr uint32_t MMSYSERR_NODRIVER = 6;
inline constexpr uint32_t MMSYSERR_INVALPARAM = 11;
inline constexpr uint32_t MIDIERR_UNPREPARED = 64;
inline constexpr uint32_t MIDIERR_STILLPLAYING = 65;

inline constexpr uint32_t MHDR_DONE = 0x1;
inline constexpr uint32_t MHDR_PREPARED = 0x2;
inline constexpr uint32_t MHDR_INQUEUE = 0x4;

inline constexpr uint32_t MEVT_SHORTMSG = 0x00;
inline constexpr uint32_t MEVT_TEMPO = 0x01;
inline constexpr uint32_t MEVT_LONGMSG = 0x80;
inline constexpr uint32_t MEVF_CALLBACK = 0x40000000;
inline constexpr uint32_t MEVF_LONG = 0x80000000;

inline constexpr uint32_t MIDIPROP_SET = 0x80000000;
inline constexpr uint32_t MIDIPROP_TIMEDIV = 0x1;

inline constexpr uint32_t MM_MOM_DONE = 0x3C9;
inline constexpr uint32_t MM_MOM_POSITIONCB = 0x3CA;
inline constexpr uint32_t WM_QUIT_MESSAGE = 0x0012;

// A buffer of stream events. dwFlags is read and written by the audio side too.
struct MidiHeader {
    uint8_t* lpData = nullptr;
    uint32_t dwBufferLength = 0;
    uint32_t dwBytesRecorded = 0;
    uintptr_t dwUser = 0;
    std::atomic<uint32_t> dwFlags{0};
    uint32_t dwOffset = 0;
};

struct MidiCallbackMessage {
    uint32_t message = 0;
    MidiHeader* header = nullptr;
};

// The message queue of a stream's callback thread. It exists before the thread starts.
class MidiCallbackQueue {
public:
    void Post(MidiCallbackMessage message);
    // Waits for the next message; the previous one counts as handled. False after Quit.
    bool Take(MidiCallbackMessage& message);
    void Quit();
    // For tests: waits until every posted message has been taken and handled.
    void WaitUntilIdle();

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<MidiCallbackMessage> messages_;
    bool handling_ = false;
    bool quit_ = false;
};

class MidiOutStream;
using MidiStreamHandle = MidiOutStream*;

uint32_t MidiStreamOpen(MidiStreamHandle* out, MidiCallbackQueue* callback);
uint32_t MidiStreamProperty(MidiStreamHandle stream, uint32_t timeDivision, uint32_t flags);
uint32_t MidiOutPrepareHeader(MidiStreamHandle stream, MidiHeader* header);
uint32_t MidiOutUnprepareHeader(MidiStreamHandle stream, MidiHeader* header);
uint32_t MidiStreamOut(MidiStreamHandle stream, MidiHeader* header);
uint32_t MidiStreamRestart(MidiStreamHandle stream);
uint32_t MidiStreamPause(MidiStreamHandle stream);
uint32_t MidiStreamStop(MidiStreamHandle stream);
uint32_t MidiOutReset(MidiStreamHandle stream);
uint32_t MidiStreamClose(MidiStreamHandle stream);

// A short text for a result code, in place of the system's multimedia error texts.
[[nodiscard]] std::string MidiErrorText(uint32_t code);

} // namespace platform::audio
