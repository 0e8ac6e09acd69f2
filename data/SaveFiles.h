#pragma once
// The 99 save slots. Slot s (0..98) is the file "user_data\SaveDataNN.dat" with NN = s + 1:
// int32 version, the GameProgress, int32 party count (64), the party's FriendUnit bodies.
//
// A save never loses the old file: the new one is written whole to a temporary file and renamed
// over it, and a save that fails says so (the caller must not play the success sound). A load
// reads into fresh objects and takes them over only when the whole file was read, so a damaged
// file leaves the game in play untouched.
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

class FriendUnit;
class GameProgress;

inline constexpr int kSaveSlotCount = 99;

// The summary a slot list shows (never written to a file).
class SaveSlotInfo : public DataRecord {
public:
    SaveSlotInfo() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    void Set(const GameProgress& progress);

    int32_t usedFlag = 0;
    int32_t money = 0;
    int32_t scoutPoints = 0;
};

extern Vector<SaveSlotInfo> SaveSlotList;

// The decimal digits of |value|, at least width of them (leading zeros, or blanks for all but
// the last when zeroPad is 0), with "-" for a negative value and "+" for others when plusSign.
void IntToStr(std::string& out, int32_t value, int width, int zeroPad, int plusSign);
// "user_data\SaveData01.dat" for slot 0 ... "user_data\SaveData99.dat" for slot 98.
void SaveSlotFileName(std::string& out, int slot);

// Fills the summaries of all 99 slots; a missing or damaged file shows as unused.
void ScanSaveSlots(Vector<SaveSlotInfo>& slots);
// Writes CurrentProgress and PartyList to the slot. 1 on success (and the slot's summary is
// updated); 0 when the file could not be written completely, the old file then being unchanged.
int SaveGame(int slot);
// Reads the slot into CurrentProgress and PartyList. 0 when the file cannot be opened or is
// damaged; the game in play is then unchanged.
int LoadGame(int slot);
// The party part of a save file into party: exactly 64 slots afterwards (missing ones empty,
// surplus dropped). False when the file is damaged.
bool LoadPartyList(DataFile& file, Vector<FriendUnit>& party);
