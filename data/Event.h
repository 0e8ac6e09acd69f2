#pragma once
// Scripted events: an event sits on a stage cell (or is carried by a unit) and owns pages; a page
// says when it fires and holds the commands (acts) it then runs. The same records make the start
// event, whose first page sets up a new game. Every act is fitted to the loaded game data when it
// is read, reset or saved (EventAct::Normalize): to the stage of the file being read or written,
// else to the stage in play.
#include "data/CarriedEvent.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

class Unit;

// One text parameter of an act: no fields, one string.
class EventStringParam : public DataRecord {
public:
    EventStringParam() = default;
    explicit EventStringParam(std::string value) : text(std::move(value)) {}
    void RegisterFields(int32_t version) override;

    std::string text;
};

// One item reference of an act (the goods of command 13).
class EventItemRef : public DataRecord {
public:
    EventItemRef();
    void RegisterFields(int32_t version) override;
    // An id outside the item table becomes 1.
    void Normalize();
    void Reset();

    int32_t itemId = 1;
};

class EventAct : public DataRecord {
public:
    EventAct();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // Fits the parameter lists to the command's counts, then the parameters to the data and stage.
    void Normalize(const StageLimits& stage);
    void Reset();

    // Integer parameter i, or 0 when the act has fewer (normalised acts always have enough).
    [[nodiscard]] int32_t Param(int i) const { return m_nValParam.IsValidIndex(i) ? m_nValParam[i] : 0; }

    int32_t code = 0;
    Vector<int32_t> m_nValParam;
    Vector<EventStringParam> stringParams;
    Vector<EventItemRef> itemRefs;
};

class EventPage : public DataRecord {
public:
    EventPage();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // A position group outside the stage's groups becomes 0.
    void Normalize(const StageLimits& stage);
    void Reset();

    int32_t graphic = 0;
    int32_t turn = 0;
    int32_t eventVariableTest = 0;
    int32_t eventVariableValue = 0;
    int32_t eventVariableComparison = 0;
    int32_t variableIndex = 0;
    int32_t variableValue = 0;
    int32_t variableComparison = 0;
    int32_t firstPlayOnly = 0;
    int32_t area = 0;
    int32_t subject = 0;
    int32_t presence = 0;
    int32_t positionGroup = 0;
    int32_t timing = 0;
    std::string specialCommand;
    Vector<EventAct> acts;
};

class Event : public DataRecord, public CarriedEvent {
public:
    Event();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // Cleared, with exactly one default page.
    void Reset();
    // A carried event follows its unit.
    void MoveTo(int32_t cellX, int32_t cellY) override
    {
        x = cellX;
        y = cellY;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t heldFlag = 0;
    // The unit carrying the event; run time only (its four stored bytes mean nothing).
    Unit* holder = nullptr;
    int32_t eventVariable = 0;
    int32_t firedFlag = 0;
    std::string name;
    Vector<EventPage> pages;
};

// The start event: only its first page is used, by a new game.
extern Event StartEvent;
inline constexpr const char* kStartEventPath = "data\\database\\StartEvent.dat";
