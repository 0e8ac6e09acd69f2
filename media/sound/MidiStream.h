#pragma once
// MIDI music: a standard MIDI file converted once into a format-0 image and fed to the MIDI
// stream in two buffers of 24000 bytes, which the stream's callback thread refills while the
// song plays; at the song's end-of-track the thread rewinds and restarts it, so the music loops.
#include "base/Vector.h"
#include "platform/audio/MidiStreamOut.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class MidiStream {
public:
    // Create, then Open when an image results.
    explicit MidiStream(const char* file);
    ~MidiStream();
    MidiStream(const MidiStream&) = delete;
    MidiStream& operator=(const MidiStream&) = delete;

    void Create(const char* file);
    // Checks the header and converts; false (with a report line) when there is no image.
    bool Init(std::span<const uint8_t> smf);
    void Open();
    void Restart();
    void Stop(int pause);
    void QueueNext();

    [[nodiscard]] bool HasImage() const { return !image_.empty(); }
    [[nodiscard]] int State() const { return state_; }
    [[nodiscard]] const std::vector<uint8_t>& Image() const { return image_; }
    // For tests: waits until the callback thread has handled everything posted to it.
    void WaitForCallbacks();

    static constexpr uint32_t kFirstEvent = 22;

private:
    uint32_t FillBuffer(platform::audio::MidiHeader& header);
    void QueueNextLocked();
    void RestartLocked();
    void StopLocked(int pause);
    void ThreadProc();
    [[nodiscard]] uint32_t ImageEnd() const;
    void Fail(const char* operation, uint32_t code) const;

    std::vector<uint8_t> image_;
    std::string name_;
    int cur_ = 0;
    platform::audio::MidiStreamHandle stream_ = nullptr;
    platform::audio::MidiHeader headers_[2];
    std::vector<uint8_t> memory_[2];
    uint8_t count_ = 2;
    int32_t size_ = 24000;
    uint32_t offset_ = kFirstEvent;
    int32_t state_ = 0; // 0 stopped, 1 playing, 2 paused
    uint64_t lengthTicks_ = 0;
    uint32_t pendingDelta_ = 0; // of dropped meta events, carried to the next event written
    std::mutex lock_;
    platform::audio::MidiCallbackQueue queue_;
    std::thread thread_;
};

// One stream slot per music channel.
class MidiPlayer {
public:
    // Sizes the table to count empty slots.
    void SetChannels(int count);
    // Stops every channel and starts file on channel; 0 when it is not a ".mid" file or has no image.
    int Play(int channel, const char* file);
    void StopAll(int pause);
    // Destroys every stream and empties the table.
    void Clear();

    [[nodiscard]] MidiStream* StreamOf(int channel);

private:
    Vector<std::unique_ptr<MidiStream>> streams_;
};
