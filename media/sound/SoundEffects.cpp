/*
 * Loads wave files into groups of sound buffers and plays each group's buffers in turn. DS_Init
 * sets the sound object that loading and playing depend on, DSLoadSeTable then fills a table of
 * groups and remembers it, and DS_UnInit releases that table before it closes the device.
 * PlaySystemSe and DSPlayCursorSe first offer the effect to a hook, which may take it over, and
 * otherwise play it here. The remembered table, the sound object and the hooks are file-wide state
 * without a lock.
 */
#include "media/sound/SoundEffects.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/WaveFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

using platform::Sjis;
using platform::audio::AudioOutput;
using platform::audio::PcmFormat;
using platform::audio::SoundBuffer;

Vector<DSBufferGrope> SeGroups;
Vector<SeFile> SeFiles;

namespace {

// The sound object: the output, null while sound is not initialised.
AudioOutput* g_directSound = nullptr;
// The primary buffer's format: recorded, never used for mixing.
PcmFormat g_primaryFormat;
void* g_hwnd = nullptr;
// Not owned: the table passed to DSLoadSeTable must stay alive until DS_UnInit, which releases its
// groups through this pointer.
Vector<DSBufferGrope>* g_groups = nullptr;
Vector<SeFile>* g_files = nullptr;
SoundRequestHook g_requestHook;
SoundRequestHook g_cursorRequestHook;

// Wave files larger than this cannot become a buffer anyway.
constexpr std::size_t kMaxWaveFileBytes = 0x0FFFFFFF + std::size_t{4096};

// The order must match SoundEffectId, since the id is the index: kSeEquip is 4 and picks the fifth
// name.
const char* const kSystemSeFiles[kSystemSoundEffectCount] = {
    "wave\\カーソル移動.wav", "wave\\決定.wav",   "wave\\キャンセル.wav", "wave\\エラー.wav",
    "wave\\装備.wav",         "wave\\メッセージ.wav", "wave\\売買.wav",     "wave\\クリア.wav",
    "wave\\攻撃.wav",         "wave\\必殺.wav",   "wave\\回復.wav",
};

// Cuts the name to at most 259 bytes, leaving room for the terminating zero; null becomes an empty
// name.
void CopyName(char (&to)[260], const char* from)
{
    const std::string cut = platform::cp932::Cut(from ? from : "", sizeof to - 1);
    std::memcpy(to, cut.c_str(), cut.size() + 1);
}

// The one gate to a buffer for playing and volume calls: null without a sound object, for a null
// group or for an index outside the group, so callers test only the result.
SoundBuffer* BufferAt(DSBufferGrope* g, int index)
{
    if (!g_directSound || !g || index < 0 || static_cast<std::size_t>(index) >= g->buffers.size())
        return nullptr;
    return g->buffers[static_cast<std::size_t>(index)].get();
}

// Stopping and rewinding first makes a buffer that is still sounding start again from its
// beginning.
void Restart(SoundBuffer& buffer)
{
    buffer.Stop();
    buffer.SetCurrentPosition(0);
    buffer.Play();
}

} // namespace

const char* SystemSeFileName(int id)
{
    if (id < 0 || id >= kSystemSoundEffectCount)
        return "";
    return Sjis(kSystemSeFiles[id]);
}

void ResetSystemSeTables()
{
    // Clearing before resizing destroys loaded buffers too, so every effect is empty again and has
    // to be loaded anew.
    SeGroups.clear();
    SeGroups.resize(kSystemSoundEffectCount);
    SeFiles.clear();
    SeFiles.resize(kSystemSoundEffectCount);
    for (int id = 0; id < kSystemSoundEffectCount; ++id) {
        CopyName(SeFiles[id].file, SystemSeFileName(id));
        SeFiles[id].count = 1;
        SeFiles[id].volume = 0;
        SeFiles[id].flag = 1;
    }
}

// Returns true even when no device opens; the sound object is set all the same, so effects are
// still loaded and played into the mixer. It also forgets the effect table, so DSLoadSeTable has
// to come after it.
bool DS_Init(void* hwnd, uint32_t samplesPerSec, uint16_t bits, uint16_t channels)
{
    AudioOutput& output = platform::audio::Output();
    std::string failure;
    if (!output.OpenDevice(failure)) {
        // Many Linux machines have no sound device: the game runs on without sound.
        ReportPrintf(Sjis("サウンドデバイスが使えません（%s）。音なしで続けます。"), failure.c_str());
    }
    g_directSound = &output;
    // Bytes per sample frame: 16 bits and 2 channels give 2 * 2 = 4, and at 44100 samples per
    // second 176400 bytes per second.
    const auto blockAlign = static_cast<uint16_t>((bits / 8) * channels);
    g_primaryFormat = platform::audio::MakePcmFormat(channels, bits, samplesPerSec);
    g_primaryFormat.blockAlign = blockAlign;
    g_primaryFormat.avgBytesPerSec = samplesPerSec * blockAlign;
    g_hwnd = hwnd;
    g_groups = nullptr;
    g_files = nullptr;
    return true;
}

// The buffers go while the sound object still exists; after that the pointer is cleared, and
// BufferAt refuses every later play.
void DS_UnInit()
{
    if (g_groups) {
        for (auto& group : *g_groups)
            DSReleaseBufferGrope(&group);
    }
    g_groups = nullptr;
    g_files = nullptr;
    g_primaryFormat = PcmFormat{};
    if (g_directSound)
        g_directSound->CloseDevice();
    g_directSound = nullptr;
    g_hwnd = nullptr;
}

AudioOutput* DSOutput()
{
    return g_directSound;
}

// False on any failure, and out->format is written only after the whole file has been read and
// accepted. The caller owns the copied samples.
bool DSLoadWave(const char* file, WaveData* out)
{
    using platform::audio::WaveReadResult;
    std::FILE* in = platform::OpenGameFile(file ? file : "", "rb");
    if (!in)
        return false;
    std::vector<uint8_t> bytes;
    const bool read = platform::audio::ReadWholeFile(in, bytes, kMaxWaveFileBytes);
    std::fclose(in);
    if (!read)
        return false;

    platform::audio::WaveData wave;
    switch (platform::audio::ReadWave(bytes, wave)) {
    case WaveReadResult::Ok:
        break;
    case WaveReadResult::NotRiffWave:
        ReportPrintf(Sjis("%s の読み込みに失敗しました…\n不正なファイルです。"), file);
        return false;
    case WaveReadResult::FormatTooLarge:
        ReportPrintf(Sjis("%s の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
                          "本ソフトではPCM形式のみ再生できます。"),
                     file);
        return false;
    case WaveReadResult::NotPcm:
        ReportPrintf(Sjis("%s の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。"),
                     file);
        return false;
    // No report for a missing chunk; DSCreateBufferFromFile still logs the failed load.
    case WaveReadResult::NoFormatChunk:
    case WaveReadResult::NoDataChunk:
        return false;
    }
    // A file shorter than its 'data' chunk says plays only what it holds.
    out->format = wave.format;
    try {
        out->data.assign(wave.samples.begin(), wave.samples.end());
    } catch (const std::bad_alloc&) {
        return false;
    }
    out->size = static_cast<uint32_t>(out->data.size());
    return true;
}

void DSFreeWave(WaveData* w)
{
    if (!w)
        return;
    // Swapping with an empty vector gives the memory back, which clear() alone need not do.
    std::vector<uint8_t>().swap(w->data);
    w->size = 0;
}

// Reads the file, creates a buffer of exactly the sample size and copies the samples in between
// Lock and Unlock. *out is assigned only on success, so a failure leaves the caller's pointer as
// it was.
bool DSCreateBufferFromFile(std::unique_ptr<SoundBuffer>* out, const char* file)
{
    WaveData wave;
    if (!DSLoadWave(file, &wave)) {
        DebugLogF(Sjis("%s読み込み失敗！"), file);
        return false;
    }
    // Without a sound object there is no mixer to create the buffer for, so this takes the failure
    // path below.
    auto buffer = g_directSound ? SoundBuffer::Create(g_directSound->GetMixer(), wave.format, wave.size) : nullptr;
    if (!buffer) {
        DebugLogF(Sjis("%s生成失敗！"), file);
        return false;
    }
    auto storage = buffer->Lock();
    std::copy(wave.data.begin(), wave.data.end(), storage.begin());
    buffer->Unlock();
    DSFreeWave(&wave);
    *out = std::move(buffer);
    return true;
}

bool DSCreateBufferGropeFromFile(DSBufferGrope* g, const char* file, int count, int volume)
{
    // Without sound this counts as success and leaves the group untouched.
    if (!g_directSound)
        return true;
    // This also blanks g->name, so file must not point to it.
    DSReleaseBufferGrope(g);
    if (count < 1) {
        DebugLogF(Sjis("%sのメモリ確保失敗！"), file);
        return false;
    }
    try {
        g->buffers.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        DebugLogF(Sjis("%sのメモリ確保失敗！"), file);
        return false;
    }
    // On any failure the effect is left empty, so it never plays a half-made group.
    if (!DSCreateBufferFromFile(&g->buffers[0], file)) {
        DSReleaseBufferGrope(g);
        return false;
    }
    // With count 3, buffers 1 and 2 are duplicates of buffer 0, so the file is read only once.
    for (int j = 1; j < count; ++j) {
        g->buffers[static_cast<std::size_t>(j)] = g->buffers[0]->Duplicate();
        if (!g->buffers[static_cast<std::size_t>(j)]) {
            DebugLogF(Sjis("%sのメモリ共用バッファの生成失敗！"), file);
            DSReleaseBufferGrope(g);
            return false;
        }
    }
    // Set only when every buffer exists; until then count is 0 and DSPlayBufferGrope ignores the
    // group.
    g->count = count;
    g->next = 0;
    CopyName(g->name, file);
    // Volume 0 keeps the volume the buffers were created with. Otherwise each buffer is set, as
    // the setting is made per buffer and not per group.
    if (volume != 0) {
        for (int j = 0; j < count; ++j)
            DSSetVolume(g, j, volume, false);
    }
    return true;
}

void DSReleaseBufferGrope(DSBufferGrope* g)
{
    if (!g)
        return;
    // Duplicates first, then the buffer that holds the samples.
    for (std::size_t j = g->buffers.size(); j > 1; --j)
        g->buffers[j - 1].reset();
    g->buffers.clear();
    g->count = 0;
    g->next = 0;
    g->name[0] = '\0';
}

// Remembers both tables for DSPlayCursorSe and DS_UnInit, then loads the groups that are still
// empty. A file that fails leaves its group empty and does not stop the others, and a later call
// tries it again. The result is 1 in every case. files needs a row for each group.
int DSLoadSeTable(Vector<DSBufferGrope>* groups, Vector<SeFile>* files, int volume)
{
    g_groups = groups;
    g_files = files;
    if (!groups || !files)
        return 1;
    for (int i = 0; i < static_cast<int>(groups->size()); ++i) {
        DSBufferGrope& group = (*groups)[i];
        if (!group.buffers.empty())
            continue;
        const SeFile& row = (*files)[i];
        // A nonzero volume replaces that of every row: -600 applies to all effects loaded here,
        // while 0 leaves each row its own.
        DSCreateBufferGropeFromFile(&group, row.file, row.count, volume != 0 ? volume : row.volume);
    }
    return 1;
}

// With three buffers the calls use 0, 1, 2, 0 and so on. A fourth call while all three still sound
// cuts off the one started first.
void DSPlayBufferGrope(DSBufferGrope* g, uint32_t /*flags: always 0, one-shot*/)
{
    if (!g || g->count <= 0)
        return;
    SoundBuffer* buffer = BufferAt(g, g->next);
    if (!buffer)
        return;
    Restart(*buffer);
    g->next += 1;
    if (g->next >= g->count)
        g->next = 0;
}

// Plays the chosen buffer without moving g->next, so the turn order of DSPlayBufferGrope is not
// disturbed.
void DSPlayBuffer(DSBufferGrope* g, int index, uint32_t /*flags*/)
{
    if (SoundBuffer* buffer = BufferAt(g, index))
        Restart(*buffer);
}

// Replaces whatever the group held with a single buffer for file, and reads the file on every
// call. Without a sound object it returns 1; with one, a null group or a failed load gives 0.
int DSPlayFile(DSBufferGrope* g, const char* file, int volume)
{
    DSReleaseBufferGrope(g);
    if (g && g_directSound && DSCreateBufferGropeFromFile(g, file, 1, volume)) {
        DSPlayBuffer(g, 0, 0);
        return 1;
    }
    if (!g_directSound)
        return 1;
    DebugLog(Sjis("DSCreateBufferGropeFromFile失敗！"));
    return 0;
}

int DSSetVolume(DSBufferGrope* g, int index, int volume, bool relative)
{
    SoundBuffer* buffer = BufferAt(g, index);
    if (!buffer)
        return 0;
    // The clamp comes after the addition: -9500 with a relative change of -1000 gives -10500 and
    // is stored as -10000. The clamped value is returned, so 0 can mean either full volume or no
    // buffer.
    if (relative)
        volume += buffer->GetVolume();
    volume = std::clamp(volume, -10000, 0);
    buffer->SetVolume(volume);
    return volume;
}

int DSGetVolume(DSBufferGrope* g, int index)
{
    SoundBuffer* buffer = BufferAt(g, index);
    return buffer ? buffer->GetVolume() : 0;
}

// Bit 0 of axisMask lets the two lowest direction bits sound, bit 1 the next two. With axisMask 3
// and direction bits 5 both tests hold, so the effect is asked for twice.
void DSPlayCursorSe(const uint16_t* dirBits, int axisMask, int id)
{
    if (!dirBits)
        return;
    // The cursor sound of a menu on the event thread (the shop of a page) is queued as well.
    auto play = [id] {
        if (g_cursorRequestHook && g_cursorRequestHook(id))
            return;
        // No table is remembered before DSLoadSeTable, and the cursor is then silent. id must be a
        // valid index into that table.
        if (g_groups)
            DSPlayBufferGrope(&(*g_groups)[id], 0);
    };
    if ((axisMask & 1) && (*dirBits & 3))
        play();
    if ((axisMask & 2) && (*dirBits & 12))
        play();
}

// An empty hook removes the current one, and PlaySystemSe then plays directly.
void SetSoundRequestHook(SoundRequestHook hook)
{
    g_requestHook = std::move(hook);
}

void SetCursorSoundRequestHook(SoundRequestHook hook)
{
    g_cursorRequestHook = std::move(hook);
}

// Plays from SeGroups itself, not from the remembered table as DSPlayCursorSe does.
// ResetSystemSeTables must have sized it, and id must lie in 0..10.
void PlaySystemSe(int id)
{
    if (g_requestHook && g_requestHook(id))
        return;
    DSPlayBufferGrope(&SeGroups[id], 0);
}
