#pragma once
// Sound effects: short PCM waves played once, each effect a group of buffers that share one set
// of samples and are played in turn, so an effect can sound several times at once. Free DS...
// functions over the sound object, the primary format, the window handle and the remembered
// effect table. Without DS_Init every call is a no-op that reports success.
#include "base/Vector.h"
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform::audio {
class AudioOutput;
}

enum SoundEffectId {
    kSeCursor = 0,
    kSeDecide = 1,
    kSeCancel = 2,
    kSeError = 3,
    kSeEquip = 4,
    kSeMessage = 5,
    kSeTrade = 6,
    kSeClear = 7,
    kSeAttack = 8,
    kSeCritical = 9,
    kSeRecovery = 10,
    kSystemSoundEffectCount = 11,
};

// What DSLoadWave returns.
struct WaveData {
    platform::audio::PcmFormat format;
    std::vector<uint8_t> data;
    uint32_t size = 0;
};

// One effect: buffer 0 holds the samples, 1 .. count - 1 are its duplicates. No buffers = empty.
struct DSBufferGrope {
    char name[260] = {};
    std::vector<std::unique_ptr<platform::audio::SoundBuffer>> buffers;
    int count = 0;
    int next = 0;
};

// One row of the effect list; flag is 1 in every row and not read here.
struct SeFile {
    char file[260] = {};
    int count = 1;
    int volume = 0;
    int flag = 1;
};

// The system effects, indexed by SoundEffectId, and the files they come from.
extern Vector<DSBufferGrope> SeGroups;
extern Vector<SeFile> SeFiles;

// The built-in file of system effect id (CP932), "" outside 0..10.
[[nodiscard]] const char* SystemSeFileName(int id);
// Start-up: eleven empty effects and the eleven rows of the built-in list (count 1, volume 0).
void ResetSystemSeTables();

bool DS_Init(void* hwnd, uint32_t samplesPerSec, uint16_t bits, uint16_t channels);
void DS_UnInit();
int DSLoadSeTable(Vector<DSBufferGrope>* groups, Vector<SeFile>* files, int volume);
bool DSCreateBufferGropeFromFile(DSBufferGrope* g, const char* file, int count, int volume);
void DSReleaseBufferGrope(DSBufferGrope* g);
bool DSCreateBufferFromFile(std::unique_ptr<platform::audio::SoundBuffer>* out, const char* file);
bool DSLoadWave(const char* file, WaveData* out);
void DSFreeWave(WaveData* w);
void DSPlayBufferGrope(DSBufferGrope* g, uint32_t flags);
void DSPlayBuffer(DSBufferGrope* g, int index, uint32_t flags);
int DSPlayFile(DSBufferGrope* g, const char* file, int volume);
int DSSetVolume(DSBufferGrope* g, int index, int volume, bool relative);
int DSGetVolume(DSBufferGrope* g, int index);
void DSPlayCursorSe(const uint16_t* dirBits, int axisMask, int id);

// The output DS_Init opened (null before and after), for the music code and tests.
[[nodiscard]] platform::audio::AudioOutput* DSOutput();

// Effects asked for on the stage's event thread go to the game thread as requests. Each hook
// (installed at start-up) returns true when it queued the request {1, id} because the caller is
// the event thread, false to play here. PlaySystemSe asks the first, DSPlayCursorSe the second
// (a menu on the event thread, the shop of a page, moves its cursor there too).
using SoundRequestHook = std::function<bool(int id)>;
void SetSoundRequestHook(SoundRequestHook hook);
void SetCursorSoundRequestHook(SoundRequestHook hook);
// Plays system effect id, or leaves it to the request list when the hook takes it.
void PlaySystemSe(int id);
