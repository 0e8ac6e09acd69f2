/*
 * Plays queued buffers of timed MIDI events on a clock of rendered audio frames. MidiStreamOut
 * copies a buffer into its stream's queue; the synth then asks FramesUntilNextEvent how far it may
 * render and reports the frames through Advance, which sends the events now due. Finished buffers
 * go back to their owner by header flags and a message in the MidiCallbackQueue. The stream's lock
 * may be held while the queue's lock is taken, so the reverse order must never be introduced.
 */
#include "platform/audio/MidiStreamOut.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/MidiOutStream.h"
#include "platform/audio/MidiSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

// Copies the bytes because a cast would assume alignment and break aliasing rules; the value is in
// host byte order.
uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Bytes one event takes in a buffer, from its event word.
std::size_t EventSize(uint32_t eventWord)
{
    if (eventWord & MEVF_LONG) {
        const uint32_t length = eventWord & 0xFFFFFF;
        // Long data is padded to a multiple of four: a length of 6 takes 12 + 8 = 20 bytes.
        return 12 + ((static_cast<std::size_t>(length) + 3) & ~std::size_t{3});
    }
    return 12;
}

} // namespace

void MidiCallbackQueue::Post(MidiCallbackMessage message)
{
    {
        std::lock_guard guard(lock_);
        messages_.push_back(message);
    }
    changed_.notify_all();
}

// Calling again is what marks the previous message as handled, so this serves a single consumer
// thread. Quit wins over messages still waiting.
bool MidiCallbackQueue::Take(MidiCallbackMessage& message)
{
    std::unique_lock guard(lock_);
    handling_ = false;
    // Wakes WaitUntilIdle, which shares this condition variable with the consumer; that is why
    // notify_all is used throughout.
    changed_.notify_all();
    changed_.wait(guard, [this] { return quit_ || !messages_.empty(); });
    if (quit_)
        return false;
    message = messages_.front();
    messages_.pop_front();
    handling_ = true;
    return true;
}

void MidiCallbackQueue::Quit()
{
    {
        std::lock_guard guard(lock_);
        quit_ = true;
    }
    changed_.notify_all();
}

void MidiCallbackQueue::WaitUntilIdle()
{
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return quit_ || (messages_.empty() && !handling_); });
}

MidiOutStream::MidiOutStream(MidiSynth& synth, MidiCallbackQueue* callback) : synth_(synth), callback_(callback) {}

// A wait already worked out keeps its length; the new division applies from the next event on.
void MidiOutStream::SetTimeDivision(uint32_t division)
{
    std::lock_guard guard(lock_);
    division_ = division;
}

// Audio frames per tick, fractional on purpose. With division 96 and tempo 500000 it is 0.5 / 96 *
// 44100 = 229.6875.
double MidiOutStream::SamplesPerTick() const
{
    if (division_ & 0x8000) {
        // SMPTE: frames per second (negative in the high byte) times ticks per frame.
        int fps = -static_cast<int8_t>((division_ >> 8) & 0xFF);
        // Division 0xE728 has high byte -25 and low byte 40: 1000 ticks per second, or 44.1 frames
        // per tick. A rate of 29 stands for 29.97.
        const double rate = fps == 29 ? 29.97 : fps;
        const double ticksPerSecond = rate * static_cast<double>(division_ & 0xFF);
        // Zero ticks per frame gives waits of zero, making events due at once instead of dividing
        // by zero.
        return ticksPerSecond > 0 ? kMixRate / ticksPerSecond : 0.0;
    }
    const double division = std::max<uint32_t>(1, division_ & 0x7FFF);
    return tempo_ / 1e6 / division * kMixRate;
}

uint32_t MidiOutStream::Out(MidiHeader* header)
{
    const uint32_t flags = header->dwFlags.load(std::memory_order_acquire);
    if (!(flags & MHDR_PREPARED))
        return MIDIERR_UNPREPARED;
    // An empty buffer passes this check; PrepareWaitLocked returns it when it reaches the front.
    if (!header->lpData || header->dwBytesRecorded > header->dwBufferLength || header->dwBytesRecorded % 4 != 0)
        return MMSYSERR_INVALPARAM;
    // The events are copied before the lock is taken, so the audio callback does not wait for the
    // copy.
    Queued queued{header, std::vector<uint8_t>(header->lpData, header->lpData + header->dwBytesRecorded), 0};
    std::lock_guard guard(lock_);
    // Marked before it is queued, and under the lock, so the audio side cannot finish the buffer
    // before its flags say it is in the queue.
    header->dwFlags.store((flags | MHDR_INQUEUE) & ~MHDR_DONE, std::memory_order_release);
    queue_.push_back(std::move(queued));
    return MMSYSERR_NOERROR;
}

void MidiOutStream::Restart()
{
    std::lock_guard guard(lock_);
    running_ = true;
}

// Queue, cursor and remaining wait are kept, so Restart continues at the same event.
void MidiOutStream::Pause()
{
    std::lock_guard guard(lock_);
    running_ = false;
    // A paused stream may sit under other music for long; held notes must not hang.
    synth_.AllSoundOff();
}

// Queued headers come back as done, just as if played. Time division and tempo are kept for the
// next buffers.
void MidiOutStream::Stop()
{
    std::lock_guard guard(lock_);
    running_ = false;
    ReturnAllLocked();
    haveWait_ = false;
    waitSamples_ = 0;
    synth_.AllNotesOff();
    synth_.AllSoundOff();
}

void MidiOutStream::ReturnAllLocked()
{
    while (!queue_.empty())
        FinishFrontLocked();
}

void MidiOutStream::FinishFrontLocked()
{
    // The header is taken first because the pop destroys the queue entry, along with any reference
    // the caller holds to it.
    MidiHeader* header = queue_.front().header;
    queue_.pop_front();
    const uint32_t flags = header->dwFlags.load(std::memory_order_acquire);
    header->dwFlags.store((flags & ~MHDR_INQUEUE) | MHDR_DONE, std::memory_order_release);
    if (callback_)
        callback_->Post({MM_MOM_DONE, header});
}

// Makes sure the front buffer's next event has its wait; false when there is nothing to play.
bool MidiOutStream::PrepareWaitLocked()
{
    while (!queue_.empty()) {
        Queued& front = queue_.front();
        // Fewer than 12 bytes cannot hold an event. DispatchLocked already returns buffers it has
        // used up, so this catches those too short from the start.
        if (front.at + 12 > front.events.size()) {
            FinishFrontLocked();
            continue;
        }
        // FramesUntilNextEvent and Advance both come here for the same event; the flag keeps its
        // delta from being added twice.
        if (!haveWait_) {
            const uint32_t delta = ReadU32(front.events.data() + front.at);
            // Added, not assigned: what is left from the previous event is zero or negative, and
            // carrying it over stops rounding from building up into drift.
            waitSamples_ += delta * SamplesPerTick();
            haveWait_ = true;
        }
        return true;
    }
    return false;
}

std::size_t MidiOutStream::FramesUntilNextEvent()
{
    std::lock_guard guard(lock_);
    if (!running_ || !PrepareWaitLocked())
        return kNoEvent;
    // Rounding up ensures progress: rounding 0.4 down to 0 would make the synth's loop spin
    // without the event ever falling due. A wait of 229.6875 gives 230 frames, and the remaining
    // -0.3125 shortens the next wait to 229.375.
    return waitSamples_ <= 0 ? 0 : static_cast<std::size_t>(std::ceil(waitSamples_));
}

void MidiOutStream::Advance(std::size_t frames)
{
    std::lock_guard guard(lock_);
    if (!running_)
        return;
    // Without a prepared wait nothing is subtracted, so a buffer queued during rendering is not
    // charged for frames played before it came.
    if (haveWait_)
        waitSamples_ -= static_cast<double>(frames);
    // Several events can share one moment; a delta of 0 leaves the wait at or below zero and the
    // loop goes on.
    while (running_ && PrepareWaitLocked() && waitSamples_ <= 0)
        DispatchLocked();
}

void MidiOutStream::DispatchLocked()
{
    Queued& front = queue_.front();
    const uint8_t* event = front.events.data() + front.at;
    // The delta is at byte 0 and the stream id at 4, which is not looked at; the event word is at
    // 8.
    const uint32_t word = ReadU32(event + 8);
    const std::size_t offset = front.at;
    const std::size_t size = EventSize(word);
    const uint32_t type = (word >> 24) & 0x3F; // without the flag bits
    if (word & MEVF_LONG) {
        const std::size_t length = word & 0xFFFFFF;
        // Data running past the end is not sent; the cursor is then clamped to the end, which
        // finishes the buffer.
        if (offset + 12 + length <= front.events.size())
            synth_.SystemExclusive(std::span(event + 12, length));
    } else if (type == MEVT_SHORTMSG) {
        // FF would be a system reset on a real MIDI line: it is the end-of-track marker here.
        if ((word & 0xFF) != 0xFF)
            synth_.ShortMessage(word & 0xFFFFFF);
    } else if (type == MEVT_TEMPO) {
        // Takes effect from the next delta, since this event's wait is over. The minimum of 1
        // keeps tick lengths above zero.
        tempo_ = std::max<uint32_t>(1, word & 0xFFFFFF);
    }
    haveWait_ = false;
    front.at = std::min(front.events.size(), offset + size);
    // Copied out because FinishFrontLocked invalidates front.
    MidiHeader* header = front.header;
    const bool last = front.at + 12 > front.events.size();
    const bool positionCallback = (word & MEVF_CALLBACK) && callback_;
    // Written while the buffer is still queued: once returned, its owner may refill it.
    if (positionCallback)
        header->dwOffset = static_cast<uint32_t>(offset);
    // The buffer is returned before its position callback, so the callback can refill it.
    if (last)
        FinishFrontLocked();
    if (positionCallback)
        callback_->Post({MM_MOM_POSITIONCB, header});
}

// On success the stream is attached but not running, so it stays silent until MidiStreamRestart. A
// null callback means no messages are posted.
uint32_t MidiStreamOpen(MidiStreamHandle* out, MidiCallbackQueue* callback)
{
    if (!out)
        return MMSYSERR_INVALPARAM;
    *out = nullptr;
    MidiSynth* synth = MidiSynth::Shared();
    if (!synth)
        return MMSYSERR_NODRIVER;
    // Each song starts from the General MIDI defaults.
    synth->SystemReset();
    auto* stream = new (std::nothrow) MidiOutStream(*synth, callback);
    if (!stream)
        return MMSYSERR_NODRIVER;
    synth->Attach(stream);
    *out = stream;
    return MMSYSERR_NOERROR;
}

uint32_t MidiStreamProperty(MidiStreamHandle stream, uint32_t timeDivision, uint32_t flags)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    // Setting the time division is the one request supported; both bits must be present.
    if ((flags & (MIDIPROP_SET | MIDIPROP_TIMEDIV)) != (MIDIPROP_SET | MIDIPROP_TIMEDIV))
        return MMSYSERR_INVALPARAM;
    stream->SetTimeDivision(timeDivision);
    return MMSYSERR_NOERROR;
}

uint32_t MidiOutPrepareHeader(MidiStreamHandle stream, MidiHeader* header)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    if (!header || !header->lpData)
        return MMSYSERR_INVALPARAM;
    header->dwFlags.fetch_or(MHDR_PREPARED, std::memory_order_acq_rel);
    return MMSYSERR_NOERROR;
}

uint32_t MidiOutUnprepareHeader(MidiStreamHandle stream, MidiHeader* header)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    if (!header)
        return MMSYSERR_INVALPARAM;
    // The queue still refers to this header; it can be unprepared after its done message or after
    // MidiStreamStop.
    if (header->dwFlags.load(std::memory_order_acquire) & MHDR_INQUEUE)
        return MIDIERR_STILLPLAYING;
    header->dwFlags.fetch_and(~MHDR_PREPARED, std::memory_order_acq_rel);
    return MMSYSERR_NOERROR;
}

uint32_t MidiStreamOut(MidiStreamHandle stream, MidiHeader* header)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    if (!header)
        return MMSYSERR_INVALPARAM;
    return stream->Out(header);
}

uint32_t MidiStreamRestart(MidiStreamHandle stream)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Restart();
    return MMSYSERR_NOERROR;
}

uint32_t MidiStreamPause(MidiStreamHandle stream)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Pause();
    return MMSYSERR_NOERROR;
}

uint32_t MidiStreamStop(MidiStreamHandle stream)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    stream->Stop();
    return MMSYSERR_NOERROR;
}

uint32_t MidiOutReset(MidiStreamHandle stream)
{
    return MidiStreamStop(stream);
}

// Queued buffers are not handed back here; MidiStreamStop does that and has to come first.
uint32_t MidiStreamClose(MidiStreamHandle stream)
{
    if (!stream)
        return MMSYSERR_INVALHANDLE;
    if (MidiSynth* synth = MidiSynth::Shared())
        synth->Detach(stream);
    delete stream;
    return MMSYSERR_NOERROR;
}

std::string MidiErrorText(uint32_t code)
{
    switch (code) {
    case MMSYSERR_NOERROR:
        return "no error";
    case MMSYSERR_INVALHANDLE:
        return "invalid stream handle";
    case MMSYSERR_NODRIVER:
        return "no MIDI synthesiser (no soundfont)";
    case MMSYSERR_INVALPARAM:
        return "invalid parameter";
    case MIDIERR_UNPREPARED:
        return "header not prepared";
    case MIDIERR_STILLPLAYING:
        return "buffer still playing";
    default:
        // Unlisted codes keep their number: 99 becomes "MIDI error 99".
        return "MIDI error " + std::to_string(code);
    }
}

} // namespace platform::audio
