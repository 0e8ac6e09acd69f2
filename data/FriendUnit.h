#pragma once
// A unit of the player's side: the templates of "data\database\Friend.dat", the party slots, the
// companion shop, the fallen list and the save files.
#include "data/Unit.h"

inline constexpr const char* kFriendDataPath = "data\\database\\Friend.dat";

class FriendUnit : public Unit {
public:
    // Every number 0, then class 1, level 1, and the random and offer flags 1.
    FriendUnit();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    void Reset() override;

    // 0 for an empty slot (class 0); release also 0 with the no-release flag.
    [[nodiscard]] int HirePrice() const;
    [[nodiscard]] int RevivePrice() const;
    [[nodiscard]] int ReleaseValue() const;

    int32_t reserved[2] = {}; // carried with the unit, read by nothing
    int32_t offeredAtStart = 1;
    int32_t staysOnOffer = 1;
    int32_t noRelease = 0;

private:
    void SetNewUnitFlags();
};

// The friendly unit templates; template 0 never stands for a unit (its class is 0).
extern Vector<FriendUnit> FriendTemplates;

// Reads an open "Friend.dat" into templates. False when the file is damaged (reported); a file
// without any record is reported as a bad index and asks for the close.
bool LoadFriendTemplates(DataFile& file, Vector<FriendUnit>& templates);
// The same on the game folder's file; 0 when it cannot be opened or loaded (the caller reports
// "%s のロードに失敗！" with the path).
int LoadFriendTemplatesFile(Vector<FriendUnit>& templates = FriendTemplates);
// Writes templates as the body of a list file.
void SaveFriendTemplates(DataFile& file, Vector<FriendUnit>& templates);

// The entries that hold a unit (class id not 0).
[[nodiscard]] int CountOccupiedUnits(const Vector<FriendUnit>& units);
