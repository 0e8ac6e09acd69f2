/*
 * Loads a MIDI file into an image, cuts the image into stream events and keeps two buffers
 * supplied with them while the song plays. Events flagged for a callback reach ThreadProc through
 * queue_, and it either fills the next buffer or, at the end-of-track marker, rewinds and
 * restarts. offset_, cur_, state_ and pendingDelta_ are shared with that thread, so once it runs
 * they change only under lock_; methods ending in Locked expect the lock to be held already.
 * MidiPlayer keeps the streams in channel slots and destroys the old ones before it starts a song.
 */
#include "media/sound/MidiStream.h"

#include "base/Report.h"
#include "base/TextFormat.h"
#include "media/sound/SmfConvert.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/WaveFile.h"

#include <cstdio>
#include <cstring>

using namespace platform::audio;
using platform::Sjis;

namespace {

// MIDI files are small; this only keeps a damaged or wrong file from exhausting memory.
constexpr std::size_t kMaxMidiFileBytes = 64u << 20;

// Copies bytes because p need not be aligned for a uint32_t. The value lands in the machine's own
// byte order, unlike the big-endian numbers in the image.
void PutU32(uint8_t* p, uint32_t v)
{
    std::memcpy(p, &v, 4);
}

} // namespace

// Without an image no thread or stream is made, and Restart, Stop and the destructor then return
// early on HasImage.
MidiStream::MidiStream(const char* file)
{
    Create(file);
    if (HasImage())
        Open();
}

void MidiStream::Create(const char* file)
{
    name_ = file ? file : "";
    std::FILE* in = platform::OpenGameFile(name_, "rb");
    std::vector<uint8_t> bytes;
    const bool read = in && ReadWholeFile(in, bytes, kMaxMidiFileBytes);
    if (in)
        std::fclose(in);
    if (!read) {
        ReportPrintf(Sjis("Midi %s Create ファイルが開けません"), name_.c_str());
        return;
    }
    Init(bytes);
}

bool MidiStream::Init(std::span<const uint8_t> smf)
{
    // Dropped before any check, so a rejected file leaves HasImage false.
    image_.clear();
    const char* name = name_.c_str();
    // Fewer than 22 bytes cannot hold a header and a track chunk header.
    if (smf.size() < 22 || std::memcmp(smf.data(), "MThd", 4) != 0) {
        ReportPrintf(Sjis("Midi %s Init 標準MIDIでない(4)"), name);
        return false;
    }
    const uint32_t headerLength = (uint32_t{smf[4]} << 24) | (uint32_t{smf[5]} << 16) | (uint32_t{smf[6]} << 8) | smf[7];
    // A length of 6 puts the first chunk at 8 + 6 = 14, the offset where "MTrk" is expected below.
    if (headerLength != 6) {
        ReportPrintf(Sjis("Midi %s Init 標準MIDIでない(6)"), name);
        return false;
    }
    const unsigned format = (unsigned{smf[8]} << 8) | smf[9];
    // Format 2 holds independent sequences, which cannot be merged into one timeline.
    if (format == 2) {
        ReportPrintf(Sjis("Midi %s Init 対応フォーマットが2でない"), name);
        return false;
    }
    if (format > 2) {
        ReportPrintf(Sjis("Midi %s Init 対応フォーマットが0または1でない"), name);
        return false;
    }
    if (std::memcmp(smf.data() + 14, "MTrk", 4) != 0) {
        ReportPrintf(Sjis("Midi %s Init 標準MIDIでない(4)"), name);
        return false;
    }
    SmfConversion conversion = SmfConvert(smf);
    if (conversion.droppedSysex > 0)
        ReportPrintf("Midi %s Init: %d system-exclusive event(s) larger than a stream buffer left out", name,
                     conversion.droppedSysex);
    image_ = std::move(conversion.image);
    lengthTicks_ = conversion.lengthTicks;
    return HasImage();
}

uint32_t MidiStream::ImageEnd() const
{
    return static_cast<uint32_t>(image_.size());
}

void MidiStream::Fail(const char* operation, uint32_t code) const
{
    ReportPrintf("Midi %s %s %s", name_.c_str(), operation, MidiErrorText(code).c_str());
}

void MidiStream::Open()
{
    cur_ = 0;
    for (int i = 0; i < count_; ++i) {
        // The headers keep raw pointers into memory_, so these vectors must not be resized while
        // the stream uses them.
        memory_[i].assign(static_cast<std::size_t>(size_), 0);
        headers_[i].lpData = memory_[i].data();
        headers_[i].dwBufferLength = static_cast<uint32_t>(size_);
        headers_[i].dwUser = static_cast<uintptr_t>(i);
    }
    // The queue exists before the thread runs, so nothing posted to it is lost.
    thread_ = std::thread([this] { ThreadProc(); });

    uint32_t result = MidiStreamOpen(&stream_, &queue_);
    const std::string soundFontLine = MidiSynth::TakeReportLine();
    if (!soundFontLine.empty())
        ReportLine(soundFontLine);
    if (result != MMSYSERR_NOERROR)
        Fail("Open", result);
    // The division is stored high byte first in the image header: 0x01 0xE0 gives 480.
    const uint32_t division = (uint32_t{image_[12]} << 8) | image_[13];
    result = MidiStreamProperty(stream_, division, MIDIPROP_SET | MIDIPROP_TIMEDIV);
    if (result != MMSYSERR_NOERROR)
        Fail("Property", result);
    // The callback thread is already running here, hence the lock. The first buffer is queued
    // while the state is still stopped; Restart queues the second.
    std::lock_guard guard(lock_);
    offset_ = kFirstEvent;
    state_ = 0;
    QueueNextLocked();
}

// Writes events from offset_ on into the buffer as three words each (delta, stream id 0, event
// word), plus padded data for a sysex, until the buffer is full, the track ends or the image runs
// out. Returns the image bytes consumed, which the caller adds to offset_. Needs lock_, since it
// reads offset_ and changes pendingDelta_.
uint32_t MidiStream::FillBuffer(MidiHeader& header)
{
    uint8_t* out = header.lpData;
    const std::size_t capacity = header.dwBufferLength;
    std::size_t used = 0;
    std::size_t lastEvent = SIZE_MAX;
    const uint8_t* const start = image_.data() + offset_;
    const uint8_t* p = start;
    const uint8_t* const end = image_.data() + image_.size();
    bool full = false;
    while (p < end) {
        const uint8_t* eventStart = p;
        uint32_t delta = 0;
        // An unreadable event counts as the end of the image: offset_ then reaches ImageEnd and
        // nothing more is queued.
        if (!SmfReadVarLen(p, end, delta) || p >= end) {
            p = end;
            break;
        }
        const uint8_t status = *p++;
        std::size_t length = 0;
        if (!SmfEventLength(status, p, end, length)) {
            p = end;
            break;
        }
        const uint8_t* bytes = p;
        // Adds the waits of meta events dropped before this one: a text event at delta 96 followed
        // by a note at delta 24 gives the note 120. The sum is made in 64 bits and capped, so it
        // cannot wrap to a short wait.
        const uint64_t wait = uint64_t{delta} + pendingDelta_;
        const auto eventDelta = static_cast<uint32_t>(std::min<uint64_t>(wait, UINT32_MAX));

        std::size_t size = 0;
        uint32_t word = 0;
        const uint8_t* message = nullptr;
        std::size_t messageLength = 0;
        bool endOfTrack = false;
        if (status == 0xFF) {
            const uint8_t type = bytes[0];
            const uint8_t* at = bytes + 1;
            uint32_t dataLength = 0;
            SmfReadVarLen(at, end, dataLength);
            if (type == 0x51 && dataLength == 3) {
                word = (MEVT_TEMPO << 24) | (uint32_t{at[0]} << 16) | (uint32_t{at[1]} << 8) | at[2];
                size = 12;
            } else if (type == 0x2F) {
                // The low three bytes are the marker that ThreadProc compares with to recognise
                // the end of the song; the callback flag makes the stream report it.
                word = 0x002FFF | MEVF_CALLBACK;
                size = 12;
                endOfTrack = true;
            } else {
                // Dropped; its wait goes to the next event written.
                pendingDelta_ = static_cast<uint32_t>(std::min<uint64_t>(wait, UINT32_MAX));
                p = bytes + length;
                continue;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            const uint8_t* at = bytes;
            uint32_t dataLength = 0;
            SmfReadVarLen(at, end, dataLength);
            message = at;
            messageLength = dataLength;
            // The status byte counts as part of the message, and the data is padded to a multiple
            // of four. Five data bytes give total 6, padded to 8, so size is 20, while the event
            // word still carries 6.
            const std::size_t total = 1 + messageLength;
            word = MEVF_LONG | (MEVT_LONGMSG << 24) | static_cast<uint32_t>(total);
            size = 12 + ((total + 3) & ~std::size_t{3});
        } else {
            // Status goes in the lowest byte, then the data bytes: 90 3C 64 becomes 0x00643C90.
            // Events with one data byte or none leave the upper bytes zero.
            word = status | (length > 0 ? uint32_t{bytes[0]} << 8 : 0) | (length > 1 ? uint32_t{bytes[1]} << 16 : 0);
            size = 12;
        }
        // A buffer of 24000 bytes takes 2000 short events. pendingDelta_ is left alone here,
        // because the dropped events it stands for are already consumed and their wait must reach
        // the next fill.
        if (used + size > capacity) {
            full = true;
            p = eventStart; // left for the next fill
            break;
        }
        PutU32(out + used, eventDelta);
        PutU32(out + used + 4, 0);
        PutU32(out + used + 8, word);
        if (message) {
            std::memset(out + used + 12, 0, size - 12);
            out[used + 12] = status;
            std::memcpy(out + used + 13, message, messageLength);
        }
        pendingDelta_ = 0;
        lastEvent = used;
        used += size;
        p = bytes + length;
        if (endOfTrack)
            break;
    }
    // The stream tells the thread when it reaches the last event of a full buffer.
    if (full && lastEvent != SIZE_MAX) {
        // Only the event word at offset 8 is changed, by adding the flag to what was written. An
        // end-of-track buffer needs no such mark, as its last event already has one.
        uint32_t word;
        std::memcpy(&word, out + lastEvent + 8, 4);
        PutU32(out + lastEvent + 8, word | MEVF_CALLBACK);
    }
    header.dwBytesRecorded = static_cast<uint32_t>(used);
    header.dwFlags.store(0, std::memory_order_release);
    header.dwOffset = 0;
    return static_cast<uint32_t>(p - start);
}

void MidiStream::QueueNext()
{
    std::lock_guard guard(lock_);
    QueueNextLocked();
}

// Fills and queues the buffer at cur_, then moves cur_ to the other one, so the two alternate 0,
// 1, 0. Does nothing once the whole image has been handed out. Needs lock_.
void MidiStream::QueueNextLocked()
{
    if (offset_ >= ImageEnd())
        return;
    MidiHeader& header = headers_[cur_];
    // A buffer still in the stream's queue must not be overwritten. offset_ and cur_ stay as they
    // are, so a later call tries the same buffer again.
    if (header.dwFlags.load(std::memory_order_acquire) & MHDR_INQUEUE)
        return;
    offset_ += FillBuffer(header);
    uint32_t result = MidiOutPrepareHeader(stream_, &header);
    if (result != MMSYSERR_NOERROR)
        Fail("Prepare", result);
    result = MidiStreamOut(stream_, &header);
    if (result != MMSYSERR_NOERROR)
        Fail("Out", result);
    cur_ = (cur_ + 1) % count_;
}

void MidiStream::Restart()
{
    std::lock_guard guard(lock_);
    RestartLocked();
}

void MidiStream::RestartLocked()
{
    if (!HasImage() || state_ == 1)
        return;
    const uint32_t result = MidiStreamRestart(stream_);
    if (result != MMSYSERR_NOERROR)
        Fail("Restart", result);
    // A paused song still has its buffers queued and just goes on. From stopped, one buffer is
    // waiting, and the second is added here so that there is music to play while the first is
    // refilled.
    const bool wasPaused = state_ == 2;
    state_ = 1;
    if (!wasPaused && offset_ < ImageEnd())
        QueueNextLocked();
}

void MidiStream::Stop(int pause)
{
    std::lock_guard guard(lock_);
    StopLocked(pause);
}

// With pause nonzero the position is kept; with zero the song is rewound and its first buffer
// queued again, ready for RestartLocked. Needs lock_.
void MidiStream::StopLocked(int pause)
{
    if (!HasImage())
        return;
    if (pause != 0) {
        // Only a playing song can be paused, so a stopped one does not become "paused" and later
        // skip the second buffer.
        if (state_ != 1)
            return;
        const uint32_t result = MidiStreamPause(stream_);
        if (result != MMSYSERR_NOERROR)
            Fail("Pause", result);
        state_ = 2;
        return;
    }
    const uint32_t result = MidiStreamStop(stream_);
    if (result != MMSYSERR_NOERROR)
        Fail("Stop", result);
    state_ = 0;
    offset_ = kFirstEvent;
    // A wait left over from the old position would otherwise delay the first event after the
    // rewind.
    pendingDelta_ = 0;
    QueueNextLocked();
}

// Runs on thread_ until Take returns false, which the destructor brings about with Quit. Messages
// other than position callbacks are ignored.
void MidiStream::ThreadProc()
{
    MidiCallbackMessage message;
    while (queue_.Take(message)) {
        if (message.message != MM_MOM_POSITIONCB || !message.header)
            continue;
        std::lock_guard guard(lock_);
        const MidiHeader& header = *message.header;
        // The three words of the event must lie inside the buffer before its event word is read.
        if (header.dwOffset + 12 > header.dwBufferLength)
            continue;
        uint32_t word;
        std::memcpy(&word, header.lpData + header.dwOffset + 8, 4);
        // The mask removes the flag byte, leaving the marker FillBuffer wrote. Any other callback
        // comes from the last event of a full buffer and asks for the next fill.
        if ((word & 0xFFFFFF) == 0x002FFF) {
            // The Locked forms are needed: lock_ is not recursive, so calling Stop or Restart here
            // would deadlock.
            StopLocked(0);
            // A song of no length would restart at once, for ever: it plays once.
            if (lengthTicks_ > 0)
                RestartLocked();
        } else if (offset_ < ImageEnd()) {
            QueueNextLocked();
        }
    }
}

void MidiStream::WaitForCallbacks()
{
    queue_.WaitUntilIdle();
}

// The thread is joined first, because it uses the stream and the headers released below. Then the
// stream is reset, the headers are unprepared and the stream is closed, all before the members
// holding the buffers and the queue go away.
MidiStream::~MidiStream()
{
    if (thread_.joinable()) {
        queue_.Quit();
        thread_.join();
    }
    if (!HasImage())
        return;
    uint32_t result = MidiOutReset(stream_);
    if (result != MMSYSERR_NOERROR)
        Fail("Reset", result);
    for (int i = 0; i < count_; ++i) {
        if (!headers_[i].lpData)
            continue;
        result = MidiOutUnprepareHeader(stream_, &headers_[i]);
        if (result != MMSYSERR_NOERROR)
            Fail("Unprepare", result);
    }
    result = MidiStreamClose(stream_);
    if (result != MMSYSERR_NOERROR)
        Fail("Close", result);
}

void MidiPlayer::SetChannels(int count)
{
    // Clearing first destroys the old streams, so no song survives a change of size. A negative
    // count gives an empty table.
    streams_.clear();
    streams_.resize(static_cast<std::size_t>(std::max(0, count)));
}

// Old streams are destroyed even when file is then refused, so a failed call leaves silence.
// channel must be a slot made by SetChannels.
int MidiPlayer::Play(int channel, const char* file)
{
    StopAll(1);
    for (auto& stream : streams_)
        stream.reset();
    std::string extension;
    if (!file || !GetExtension(extension, file) || extension != "mid")
        return 0;
    auto stream = std::make_unique<MidiStream>(file);
    MidiStream* started = stream.get();
    streams_[channel] = std::move(stream);
    // The stream without an image stays in its slot, where later stops pass over it.
    if (!started->HasImage())
        return 0;
    started->Restart();
    return 1;
}

void MidiPlayer::StopAll(int pause)
{
    for (auto& stream : streams_)
        if (stream)
            stream->Stop(pause);
}

void MidiPlayer::Clear()
{
    streams_.clear();
}

// Null for a channel outside the table as well as for an empty slot.
MidiStream* MidiPlayer::StreamOf(int channel)
{
    return streams_.IsValidIndex(channel) ? streams_[channel].get() : nullptr;
}
