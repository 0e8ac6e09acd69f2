#pragma once
// The 18 event commands: their names and parameter counts (EventCommandTable) and the functions that
// apply the six commands whose effect is game state only (EventCommandEffects, EventEffects.cpp);
// the acts fit their parameters to the loaded data themselves (Event.cpp). The tables are indexed
// by the command code 0 to 17; a stored code outside that range is read as code 0 (no command),
// so no table is ever indexed past its end.
#include <cstdint>

class EventAct;

enum EventCommandCode : int32_t {
    kEventNone = 0,
    kEventMessage = 1,
    kEventWait = 2,
    kEventMoveCursor = 3,
    kEventEnemyGroup = 4,
    kEventEventVariable = 5,
    kEventVariable = 6,
    kEventMapChip = 7,
    kEventGraphic = 8,
    kEventBgm = 9,
    kEventStatus = 10,
    kEventMoney = 11,
    kEventItems = 12,
    kEventShop = 13,
    kEventCompanionShop = 14,
    kEventParty = 15,
    kEventStageClear = 16,
    kEventGameOver = 17,
};
inline constexpr int kEventCommandCount = 18;

[[nodiscard]] constexpr bool IsEventCommandCode(int32_t code)
{
    return code >= 0 && code < kEventCommandCount;
}

struct EventCommandInfo {
    const char* utf8Name;
    int32_t intCount;
    int32_t stringCount;
    // The name in the game's text encoding.
    [[nodiscard]] const char* Name() const;
};

using EventEffect = int (*)(const EventAct&);

extern const EventCommandInfo EventCommandTable[kEventCommandCount];
extern const EventEffect EventCommandEffects[kEventCommandCount];

// A value under lower becomes lower, one over upper becomes upper. When the range is empty
// (upper < lower, e.g. a group parameter on a stage of one group) every value becomes upper, so
// a stored 0 is not pushed up to an index that does not exist.
[[nodiscard]] constexpr int32_t ClampParameter(int32_t value, int32_t lower, int32_t upper)
{
    if (upper < lower)
        return upper;
    if (value < lower)
        return lower;
    return value > upper ? upper : value;
}

// Display names of the page and command enumerations (UTF-8; convert with platform::Sjis).
inline constexpr int kTriggerTimingCount = 22;
extern const char* const TriggerTimingNames[kTriggerTimingCount];
extern const char* const EventAreaNames[4];
extern const char* const EventSubjectNames[6];
extern const char* const EventPresenceNames[2];
extern const char* const CursorTargetKindNames[4];
extern const char* const StatusTargetNames[2];
