/*
 * Keeps the game-wide settings in one record with a defaults path and a load path that end in the
 * same usable state. RegisterFields lists the fields that a given data version stores. Load reads
 * that body, then the entry lists in a fixed order that Save repeats, then recomputes the battle
 * rates and lets ApplyFixUps fill in what older or short files lack. The constructor takes the
 * other path through SetDefaults, so the object has full menus and keys before a file is read.
 */
#include "data/SystemData.h"

#include "data/NumberConversion.h"
#include "data/SystemIni.h"

#include <algorithm>

// The constructor runs during static initialization and reads kDefaultKeys, defined further down.
// That works because the table holds only constants, which are in place before constructors run.
SystemData GameSystem;

void IntEntry::RegisterFields(int32_t)
{
    // Emptied first, so registering again for another version doesn't list a field twice.
    ClearFieldLists();
    AddField(&value);
}

void AttributeEntry::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&value);
    AddStrings(&name);
}

void KindEntry::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&iconColumn);
    AddStrings(&name);
}

void IniKey::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&unused);
    AddField(&defaultValue);
    AddStrings(&keyName);
    AddStrings(&text);
}

void IniKey::Set(const char* key, int32_t value)
{
    keyName = key;
    unused = 0;
    defaultValue = value;
}

namespace {

// Cuts or grows a flag list to length; new entries are enabled.
void FitFlags(Vector<IntEntry>& list, int length)
{
    // Entries already in the list keep their values: 9 flags fitted to 12 gain three with value 1,
    // and 14 lose the last two.
    list.resize(static_cast<std::size_t>(length), IntEntry(1));
}

// Unlike FitFlags, leaves a list that is longer than length uncut.
void GrowFlags(Vector<IntEntry>& list, int length)
{
    if (list.size() < static_cast<std::size_t>(length))
        FitFlags(list, length);
}

template <typename Entry>
void GrowTo(Vector<Entry>& list, std::size_t length)
{
    if (list.size() < length)
        list.resize(length);
}

// The "System.ini" keys in slot order with their default values.
const struct {
    const char* key;
    int32_t value;
} kDefaultKeys[kIniSlotCount] = {{"Direct3D", 0}, {"Bgm", 1},       {"SeVolume", 0}, {"WindowMode", 1},
                                 {"Bpp", 0},      {"FrameRate", 60}, {"VSync", 2},    {"TestMode", 1}};

} // namespace

SystemData::SystemData()
{
    RegisterFields(CurrentDataVersion);
    SetDefaults();
}

// Each Stores test must match the version that introduced the field. With a wrong number, the
// fields registered for a file of that age would no longer be the ones it holds.
void SystemData::RegisterFields(int32_t version)
{
    ClearFieldLists();
    if (Stores(version, 325))
        AddField(&aiRouteOption);
    AddField(&bonusPointsMin);
    AddField(&bonusPointsMax);
    AddField8(&bonusPointsPerScout);
    AddField(&bonusPointsCapped);
    AddField(&aptitudePointsMin);
    AddField(&aptitudePointsMax);
    AddField8(&aptitudePointsPerScout);
    AddField(&aptitudePointsCapped);
    AddField(&scoutEnabled);
    if (Stores(version, 91)) {
        AddField8(bonusWeight, 9);
        AddField(enemyStatPercent, 9);
    }
    AddField(&expBase);
    AddField8(&expPerLevel);
    AddField8(&expDefeatFactor);
    if (Stores(version, 321))
        AddField(&actAgainAfterDefeat);
    if (Stores(version, 322))
        AddField(&autoTurnEnd);
    AddField(&hireBase);
    AddField(&hirePerLevel);
    AddField(&fallenRecover);
    AddField(&reviveBase);
    AddField(&revivePerLevel);
    if (Stores(version, 77)) {
        AddField(&releaseBase);
        AddField(&releasePerLevel);
    }
    if (Stores(version, 84))
        AddField(&sellPercent);
    if (Stores(version, 74)) {
        AddField(&battle.roundLimit);
        AddField(battle.gaugeStart, 2);
        AddField(battle.speedWeight, 2);
    }
    if (Stores(version, 104)) {
        AddField(&battle.secondWaitsForFirst);
        AddField(&battle.speedOffset);
    }
    if (Stores(version, 74))
        AddField8(battle.expectedActions, 2);
    if (Stores(version, 88)) {
        AddField8(&battle.hitCoefficient);
        AddField8(&battle.criticalCoefficient);
        AddField8(&battle.attackCoefficient);
        AddField8(&battle.defenceCoefficient);
    }
    if (Stores(version, 80)) {
        AddField(&battle.damageRandomMin);
        AddField(&battle.damageRandomMax);
    }
    if (Stores(version, 76))
        AddField(&battle.healPercent);
    if (Stores(version, 101))
        AddField(&battle.failedSkillFree);
    if (Stores(version, 77)) {
        AddField(&difficultyStart);
        AddField(&difficultyMax);
        AddField(&enemyBonusIsPercent);
        AddField(enemyBonusPerDifficulty, 9);
    }
    if (Stores(version, 77))
        AddStrings(bgmNames, 4);
    AddStrings(&gameTitle);
}

void SystemData::SetDefaults()
{
    // Comes before the non-zero defaults below, so that those are what remains.
    Clear();
    bonusPointsCapped = 1;
    aptitudePointsCapped = 1;
    scoutEnabled = 1;
    std::fill(std::begin(enemyStatPercent), std::end(enemyStatPercent), 100);
    // Assigned in place, so the addresses given to AddField stay valid.
    battle = BattleParams{};
    enemyBonusIsPercent = 1;
    std::fill(std::begin(enemyBonusPerDifficulty), std::end(enemyBonusPerDifficulty), 10);
    CalcRates();

    FitFlags(intermissionMenu, kIntermissionMenuLength);
    FitFlags(deployMenu, kDeployMenuLength);
    FitFlags(actionMenu, kActionMenuLength);
    FitFlags(mapMenu, kMapMenuLength);
    FitFlags(battleCommands, kBattleCommandCount);
    GrowTo(attributes, 2);
    GrowTo(skillKinds, 1);
    GrowTo(itemKinds, 1);

    iniKeys.resize(kIniSlotCount);
    for (int i = 0; i < kIniSlotCount; ++i)
        iniKeys[i].Set(kDefaultKeys[i].key, kDefaultKeys[i].value);
}

// Splits 200 gauge points a round between the two sides by speed weight; an action costs 1000
// points. With weights 1 and 1 each share is 100, so 30 rounds from an empty gauge give 100 * 30 *
// 0.001 = 3 expected actions.
void SystemData::CalcRates()
{
    // Weights that make the shares meaningless (a sum of 0, or a first share of 0 that the
    // second side would wait for) keep the rates as they are instead of dividing by zero.
    const double weight0 = static_cast<double>(battle.speedWeight[0]) * 10;
    const double weight1 = static_cast<double>(battle.speedWeight[1]) * 10;
    const double sum = weight0 + weight1;
    if (sum == 0)
        return;
    const int32_t share0 = CheckedFtol(weight0 / sum * 200);
    const int32_t share1 = CheckedFtol(weight1 / sum * 200);
    double rounds = battle.roundLimit;
    if (battle.secondWaitsForFirst != 0) {
        if (share0 == 0)
            return;
        // The round in which the first side's gauge fills; adding almost 1 before the fraction is
        // cut rounds up. A start of 250 with share 100 gives 7.5, so round 8. Of 30 rounds the
        // second side then counts 30 - 8 - 1 = 21.
        const double firstAction = CheckedFtol((1000.0 - battle.gaugeStart[0]) / share0 + 0.99999999999);
        rounds = static_cast<double>(battle.roundLimit) - firstAction - 1;
    }
    battle.expectedActions[0] = (static_cast<double>(share0) * battle.roundLimit + battle.gaugeStart[0]) * 0.001;
    battle.expectedActions[1] = (share1 * rounds + battle.gaugeStart[1]) * 0.001;
}

bool SystemData::Load(DataFile& file)
{
    const int32_t version = file.Version();
    bool ok = LoadBody(file);
    const auto loadList = [&](auto& list, const auto& prototype) {
        // Cleared even when an earlier read failed: the remaining lists are then skipped and end
        // up empty, and ApplyFixUps refills them to their minimum lengths.
        list.clear();
        ok = ok && LoadRecordList(file, list, prototype);
    };
    loadList(attributes, AttributeEntry{});
    loadList(skillKinds, KindEntry{});
    loadList(itemKinds, KindEntry{});
    loadList(intermissionMenu, IntEntry(1));
    loadList(deployMenu, IntEntry(1));
    loadList(actionMenu, IntEntry(1));
    loadList(mapMenu, IntEntry(1));
    loadList(battleCommands, IntEntry(1));
    // Older files hold no key list, so the keys already in place stay, as SetDefaults made them.
    if (Stores(version, 326))
        loadList(iniKeys, IniKey{});
    // Replaces the expectedActions read from the file, unless the weights make CalcRates return
    // early. This and the fix-ups also run after a failed read.
    CalcRates();
    ApplyFixUps(version);
    return ok;
}

void SystemData::ApplyFixUps(int32_t version)
{
    if (!Stores(version, 71))
        FitFlags(actionMenu, kActionMenuLength);
    if (!Stores(version, 77))
        FitFlags(intermissionMenu, kIntermissionMenuLength);
    if (!Stores(version, 103)) {
        // Needed before the loop, which writes up to entry 11, the last of 12. Going upwards, each
        // step passes on the value just copied, so entry 3 reaches them all.
        FitFlags(intermissionMenu, kIntermissionMenuLength);
        // Old files had one flag where entries 4 to 11 stand now; each takes entry 3's value.
        for (int i = 3; i <= 10; ++i)
            intermissionMenu[i + 1].value = intermissionMenu[i].value;
    }
    if (!Stores(version, 321))
        actAgainAfterDefeat = 0;
    if (!Stores(version, 322))
        autoTurnEnd = 0;
    if (!Stores(version, 323)) {
        // Makes sure that entry 6, the last of the seven, exists before it is switched off.
        FitFlags(deployMenu, kDeployMenuLength);
        deployMenu[6].value = 0;
    }
    if (!Stores(version, 325))
        aiRouteOption = 1;

    // Files of any version: the menus index these lengths and the tables index entry 0 of the
    // kind and attribute lists, so short or empty lists are grown instead of closing later.
    GrowFlags(intermissionMenu, kIntermissionMenuLength);
    GrowFlags(deployMenu, kDeployMenuLength);
    GrowFlags(actionMenu, kActionMenuLength);
    GrowFlags(mapMenu, kMapMenuLength);
    GrowFlags(battleCommands, kBattleCommandCount);
    GrowTo(attributes, 1);
    GrowTo(skillKinds, 1);
    GrowTo(itemKinds, 1);
    // Start-up reads a default from each of the eight slots: slots a short key list lacks take
    // their standard row.
    for (int i = static_cast<int>(iniKeys.size()); i < kIniSlotCount; ++i) {
        // The list's size equals i here, so the new entry is iniKeys[i]. A list of five keys gains
        // FrameRate, VSync and TestMode.
        iniKeys.emplace_back();
        iniKeys[i].Set(kDefaultKeys[i].key, kDefaultKeys[i].value);
    }
}

bool SystemData::Save(DataFile& file)
{
    // Brings expectedActions up to date with the speed settings before the body is written.
    CalcRates();
    SaveBody(file);
    SaveRecordList(file, attributes);
    SaveRecordList(file, skillKinds);
    SaveRecordList(file, itemKinds);
    SaveRecordList(file, intermissionMenu);
    SaveRecordList(file, deployMenu);
    SaveRecordList(file, actionMenu);
    SaveRecordList(file, mapMenu);
    SaveRecordList(file, battleCommands);
    SaveRecordList(file, iniKeys);
    return !file.Failed();
}

// List order is kept because a key's position is its slot number in SetIniDefaults and
// ParseSystemIni. SetIniDefaults reads eight entries without checking the size, which the refill
// in ApplyFixUps provides for.
Vector<IniKeyRef> SystemData::IniKeyRefs() const
{
    Vector<IniKeyRef> keys;
    for (const IniKey& key : iniKeys)
        keys.push_back({key.keyName, key.defaultValue});
    return keys;
}
