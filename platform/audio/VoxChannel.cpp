/*
 * Plays Ogg Vorbis files by decoding ahead on a thread of its own into a ring of mixer frames,
 * which Mix empties on the audio thread. Load opens the file and wakes the decoder, which fills
 * the ring even before Play. The decoder's lock guards the file, loop and resampler state, and the
 * ring's lock guards the ring and the flags. Where both are needed the decoder's lock is taken
 * first, and Mix takes only the ring's, so it does not wait for decoding.
 */
#include "platform/audio/VoxChannel.h"

#include "platform/GamePath.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::audio {

namespace {

std::atomic<bool> g_libraryMissing{false};

size_t ReadFromFile(void* into, size_t size, size_t count, void* file)
{
    return std::fread(into, size, count, static_cast<std::FILE*>(file));
}
int SeekInFile(void* file, ogg_int64_t offset, int whence)
{
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), whence);
}
int CloseFile(void* file)
{
    return std::fclose(static_cast<std::FILE*>(file));
}
long TellFile(void* file)
{
    return std::ftell(static_cast<std::FILE*>(file));
}
// The fields are in the order libvorbisfile expects: read, seek, close, tell. Once a file has been
// opened, ov_clear closes it through CloseFile.
const ov_callbacks kFileCallbacks = {ReadFromFile, SeekInFile, CloseFile, TellFile};

constexpr std::size_t kRingFrames = kMixRate / 2;
constexpr int kDecodeFrames = 1024;

class OggChannel final : public VoxChannel, public AudioSource {
public:
    explicit OggChannel(Mixer& mixer) : mixer_(mixer)
    {
        ring_.resize(kRingFrames * kMixChannels);
        // Started in the body, not the initialiser list, because the thread uses mutexes and
        // conditions declared after decoder_. The ring must have its size by then too.
        decoder_ = std::thread([this] { DecodeLoop(); });
        mixer_.AddSource(this);
    }

    ~OggChannel() override
    {
        // Comes first: once it returns, no Mix call is running and none will follow.
        mixer_.RemoveSource(this);
        {
            // Set under the lock, so the decoder cannot miss the change between testing its
            // condition and going to sleep.
            std::lock_guard guard(ringLock_);
            quit_ = true;
        }
        wake_.notify_all();
        decoder_.join();
        // The decoder thread has ended, so decoderLock_ is not needed here.
        CloseFileLocked();
    }

    uint8_t Load(const char* file) override
    {
        // The previous file is closed first, so a failed load leaves the channel empty and
        // stopped.
        Close();
        std::FILE* in = OpenGameFile(file ? file : "", "rb");
        if (!in)
            return 0;
        std::lock_guard decoding(decoderLock_);
        if (ov_open_callbacks(in, &vorbis_, nullptr, 0, kFileCallbacks) != 0) {
            // When opening fails, libvorbisfile leaves the file to the caller; after success
            // ov_clear closes it instead.
            std::fclose(in);
            return 0;
        }
        const vorbis_info* info = ov_info(&vorbis_, -1);
        // Rates far outside what music uses would make huge resampled blocks.
        if (!info || info->channels < 1 || info->rate < 100 || info->rate > 200000) {
            ov_clear(&vorbis_);
            return 0;
        }
        fileChannels_ = info->channels;
        // Source frames per output frame: 0.5 for a 22050 Hz file, about 1.09 for 48000 Hz.
        step_ = static_cast<double>(info->rate) / kMixRate;
        loopCount_ = 1;
        playsStarted_ = 1;
        needRewind_ = false;
        decodedThisPlay_ = false;
        ResetResampler();
        {
            std::lock_guard guard(ringLock_);
            ClearRingLocked();
            ended_ = false;
            open_ = true;
        }
        wake_.notify_all();
        return 1;
    }

    void Play() override
    {
        {
            std::lock_guard guard(ringLock_);
            // Without a loaded file this stays false.
            playing_ = open_;
        }
        wake_.notify_all();
    }

    void Stop() override
    {
        std::lock_guard guard(ringLock_);
        playing_ = false;
    }

    void Close() override
    {
        Stop();
        // Waits for a block being decoded to finish, so the file is not closed under the decoder.
        std::lock_guard decoding(decoderLock_);
        CloseFileLocked();
    }

    void SetLoop(int count) override
    {
        std::lock_guard decoding(decoderLock_);
        loopCount_ = std::max(1, count);
        std::lock_guard guard(ringLock_);
        // Only needed when the decoder has already stopped; otherwise DecodeBlock sees the new
        // count at the end of the current play. The play is counted here because the rewind
        // through needRewind_ does not count it.
        if (open_ && ended_ && playsStarted_ < loopCount_) {
            // The decoder had reached the end of the last play; more plays follow it.
            ended_ = false;
            needRewind_ = true;
            ++playsStarted_;
        }
        wake_.notify_all();
    }

    // Works only for objects made with new, as both factories do.
    void Release() override { delete this; }

    void Seek(int position) override
    {
        {
            // Held until the ring is cleared, so the decoder cannot slip in a block from the old
            // position.
            std::lock_guard decoding(decoderLock_);
            if (!open_)
                return;
            ov_pcm_seek(&vorbis_, std::max(0, position));
            ResetResampler();
            needRewind_ = false;
            decodedThisPlay_ = false;
            // The loop count starts afresh from the new position.
            playsStarted_ = 1;
            std::lock_guard guard(ringLock_);
            ClearRingLocked();
            ended_ = false;
        }
        wake_.notify_all();
    }

    void Mix(float* stereo, std::size_t frames) override
    {
        std::lock_guard guard(ringLock_);
        if (!playing_)
            return;
        // If the decoder falls behind, the rest of the block gets nothing from this channel, but
        // playing_ stays set and the music goes on once frames arrive.
        const std::size_t count = std::min(frames, ringCount_);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = ((ringHead_ + i) % kRingFrames) * kMixChannels;
            stereo[i * 2] += ring_[at] * kOggLevel;
            stereo[i * 2 + 1] += ring_[at + 1] * kOggLevel;
        }
        ringHead_ = (ringHead_ + count) % kRingFrames;
        ringCount_ -= count;
        // An empty ring alone may be a short delay; only together with ended_ does it mean the
        // music is over.
        if (ringCount_ == 0 && ended_)
            playing_ = false; // the last play is over
        wake_.notify_all();
    }

    void WaitUntilFull()
    {
        std::unique_lock guard(ringLock_);
        // The exact opposite of the decoder's condition for going on, so this wakes when the
        // decoder would rest: with 17955 or more of the 22050 frames filled, at the end, or with
        // no file.
        filled_.wait(guard, [this] { return !open_ || ended_ || ringCount_ + kDecodeFrames * 4 > kRingFrames; });
    }

private:
    void ResetResampler()
    {
        havePrevious_ = false;
        position_ = 0.0;
    }

    void ClearRingLocked()
    {
        ringHead_ = 0;
        ringCount_ = 0;
    }

    // The caller holds decoderLock_, or has joined the decoder, but must not hold ringLock_, which
    // is taken here.
    void CloseFileLocked()
    {
        // Remembered so that ov_clear runs only on a file that was opened.
        const bool wasOpen = open_;
        {
            std::lock_guard guard(ringLock_);
            open_ = false;
        }
        if (wasOpen)
            ov_clear(&vorbis_);
        std::lock_guard guard(ringLock_);
        ClearRingLocked();
        ended_ = false;
        playing_ = false;
    }

    // Appends one decoded source frame to the resampled output.
    void Resample(float left, float right, std::vector<float>& out)
    {
        // The first frame after a load or seek has nothing before it, so it is passed on
        // unchanged.
        if (!havePrevious_) {
            previous_[0] = left;
            previous_[1] = right;
            havePrevious_ = true;
            out.push_back(left);
            out.push_back(right);
            position_ = step_;
            return;
        }
        // Output frames lie between the previous source frame (0) and this one (1).
        while (position_ <= 1.0) {
            const auto t = static_cast<float>(position_);
            out.push_back(previous_[0] + (left - previous_[0]) * t);
            out.push_back(previous_[1] + (right - previous_[1]) * t);
            position_ += step_;
        }
        position_ -= 1.0;
        previous_[0] = left;
        previous_[1] = right;
    }

    // Decodes one block (decoderLock_ held); false at the end of the last play.
    bool DecodeBlock(std::vector<float>& out)
    {
        if (needRewind_) {
            ov_pcm_seek(&vorbis_, 0);
            needRewind_ = false;
            decodedThisPlay_ = false;
        }
        float** pcm = nullptr;
        int section = 0;
        // As many source frames as make about one block at the mixer's rate.
        const int request = std::clamp(static_cast<int>(kDecodeFrames * step_), 1, kDecodeFrames);
        const long got = ov_read_float(&vorbis_, &pcm, request, &section);
        if (got == OV_HOLE)
            return true; // a gap in the data: skip it
        // Zero is the end of the file; other errors below zero end the music without another play.
        if (got <= 0) {
            // A file without samples ends at once instead of rewinding for ever.
            if (got == 0 && playsStarted_ < loopCount_ && decodedThisPlay_) {
                // Cleared so that a play which yields no samples after the rewind ends the music.
                decodedThisPlay_ = false;
                // The next play follows without a gap: the resampler's state carries across.
                ++playsStarted_;
                ov_pcm_seek(&vorbis_, 0);
                // The block is empty this time; the next call decodes from the start.
                return true;
            }
            return false;
        }
        decodedThisPlay_ = true;
        // Asked for each block, because a chained file may change its channel count between
        // sections.
        const vorbis_info* info = ov_info(&vorbis_, -1);
        const int channels = info ? info->channels : fileChannels_;
        for (long i = 0; i < got; ++i) {
            float left = pcm[0][i];
            float right = channels > 1 ? pcm[1][i] : left;
            if (channels > 2) {
                // Fold the other channels in, even ones left, odd ones right.
                float sums[2] = {0, 0};
                int counts[2] = {0, 0};
                for (int c = 0; c < channels; ++c) {
                    sums[c & 1] += pcm[c][i];
                    ++counts[c & 1];
                }
                // Averaged, not summed, to keep the level: with three channels, left is half of
                // channels 0 plus 2, and right is channel 1.
                left = sums[0] / counts[0];
                right = sums[1] / counts[1];
            }
            Resample(left, right, out);
        }
        return true;
    }

    void DecodeLoop()
    {
        std::vector<float> block;
        for (;;) {
            {
                // Waits holding only ringLock_ and lets it go before taking decoderLock_, which
                // keeps the lock order. Playing is not part of the condition.
                std::unique_lock guard(ringLock_);
                wake_.wait(guard, [this] {
                    return quit_ || (open_ && !ended_ && ringCount_ + kDecodeFrames * 4 <= kRingFrames);
                });
                if (quit_)
                    return;
            }
            std::lock_guard decoding(decoderLock_);
            // The file may have been closed between the wait and this lock.
            if (!open_)
                continue;
            block.clear();
            const bool more = DecodeBlock(block);
            // Taken only for the copy, so Mix is not held up while a block is decoded.
            std::lock_guard guard(ringLock_);
            const std::size_t frames = std::min(block.size() / kMixChannels, kRingFrames - ringCount_);
            for (std::size_t i = 0; i < frames; ++i) {
                // Written behind the frames still waiting, wrapping at the end: head 20000 plus
                // 3000 waiting is slot 950 of 22050.
                const std::size_t at = ((ringHead_ + ringCount_ + i) % kRingFrames) * kMixChannels;
                ring_[at] = block[i * 2];
                ring_[at + 1] = block[i * 2 + 1];
            }
            ringCount_ += frames;
            if (!more)
                ended_ = true;
            filled_.notify_all();
        }
    }

    Mixer& mixer_;
    std::thread decoder_;

    // The decoder's state: the file, the loop count and the resampler.
    std::mutex decoderLock_;
    OggVorbis_File vorbis_{};
    int fileChannels_ = 0;
    int loopCount_ = 1;    // plays asked for
    int playsStarted_ = 1; // plays begun since the load or the last seek
    bool needRewind_ = false;
    bool decodedThisPlay_ = false;
    double step_ = 1.0;
    double position_ = 0.0;
    float previous_[2] = {0, 0};
    bool havePrevious_ = false;

    // Shared with the audio callback; held only briefly.
    std::mutex ringLock_;
    std::condition_variable wake_;
    std::condition_variable filled_;
    std::vector<float> ring_;
    std::size_t ringHead_ = 0;
    std::size_t ringCount_ = 0;
    bool open_ = false; // written under both locks
    bool ended_ = false;
    bool playing_ = false;
    bool quit_ = false;
};

VoxChannel* CreateVox()
{
    return new (std::nothrow) OggChannel(Output().GetMixer());
}

} // namespace

CreateVoxFunction LoadVoxLibrary()
{
    const char* env = std::getenv("PLAYER_NO_OGG_LIBRARY");
    // Both are read at each call, so a test can switch the library off and on again.
    if (g_libraryMissing || (env && std::strcmp(env, "1") == 0))
        return nullptr;
    return CreateVox;
}

void FreeVoxLibrary() {}

void SimulateVoxLibraryMissing(bool missing)
{
    g_libraryMissing = missing;
}

VoxChannel* CreateVoxChannel(Mixer& mixer)
{
    return new (std::nothrow) OggChannel(mixer);
}

void WaitUntilDecodedAhead(VoxChannel* channel)
{
    // A channel of another kind is left alone, and so is null.
    if (auto* ogg = dynamic_cast<OggChannel*>(channel))
        ogg->WaitUntilFull();
}

} // namespace platform::audio
