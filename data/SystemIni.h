#pragma once
// "System.ini": the player's eight text settings, "key=value" lines ended by a line "Exit". The
// names and defaults come from the system data's key list, slot k from key k.
#include "base/Vector.h"

#include <cstddef>
#include <string>

inline constexpr int kIniSlotCount = 8;

// The meaning of each slot is fixed whatever the key list calls it.
enum IniSlot : int {
    kIniDirect3D = 0,
    kIniBgm = 1,
    kIniSeVolume = 2,
    kIniWindowMode = 3,
    kIniBpp = 4,
    kIniFrameRate = 5,
    kIniVSync = 6,
    kIniTestMode = 7,
};

// One entry of the key list: the name looked for and the default value.
struct IniKeyRef {
    std::string name;
    int defaultValue = 0;
};

// The settings after start-up's adjustments; every Part reads them from here.
struct IniValuesTable {
    int slots[kIniSlotCount] = {};
    int& operator[](IniSlot slot) { return slots[slot]; }
    int operator[](IniSlot slot) const { return slots[slot]; }
};

// The one set of settings of this run, written by start-up.
extern IniValuesTable IniValues;

// The standard key list: "Direct3D" 0, "Bgm" 1, "SeVolume" 0, "WindowMode" 1, "Bpp" 0,
// "FrameRate" 60, "VSync" 2, "TestMode" 1.
Vector<IniKeyRef> StandardIniKeys();

// slot k := default of key k, k = 0..7 (a short list is a bad index: reported, and the close asked
// for).
void SetIniDefaults(int* slots, const Vector<IniKeyRef>& keys);

// A System.ini holds a few short lines; anything larger than this is refused unread.
inline constexpr std::size_t kMaxSystemIniBytes = 1u << 20;

// Parses the file; 1 on success, 0 when it cannot be opened, is larger than kMaxSystemIniBytes or
// the read fails (slots already written stay written).
int ReadSystemIni(const char* path, int* slots, const Vector<IniKeyRef>& keys);

// The same parser over bytes in memory. A file that ends at a zero byte or after the last line
// read, without its "Exit" line, succeeds only when it set at least one known key: binary garbage
// is a failed read, not a silent success.
int ParseSystemIni(const std::string& bytes, int* slots, const Vector<IniKeyRef>& keys);
