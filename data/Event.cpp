/*
 * Reads, upgrades, fits and writes scripted events, which nest as event, pages, acts and the
 * parameters of an act. Each level loads its registered fields first and its lists after them.
 * Records from older versions get their codes and timings moved to the present numbering before
 * Normalize runs, because Normalize judges an act by its code. Saving an act or a page normalises
 * it first, so a save can change the record in memory.
 */
#include "data/Event.h"

#include "data/Database.h"
#include "data/EventCommands.h"
#include "data/StageMap.h"

#include <algorithm>

// --- EventStringParam, EventItemRef -----------------------------------------------------------

void EventStringParam::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddStrings(&text);
}

EventItemRef::EventItemRef()
{
    Reset();
}

void EventItemRef::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&itemId);
}

void EventItemRef::Normalize()
{
    // The cast turns a negative id into a huge one, so a single test covers both ends. With an
    // empty item table every id becomes 1.
    if (static_cast<uint32_t>(itemId) >= ItemTable.size())
        itemId = 1;
}

void EventItemRef::Reset()
{
    Clear();
    itemId = 1;
    Normalize();
}

// --- EventAct -----------------------------------------------------------------------------------

EventAct::EventAct()
{
    Reset();
}

void EventAct::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&code);
}

bool EventAct::Load(DataFile& file)
{
    const int32_t version = LoadedFileVersion;
    if (!LoadBody(file) || !LoadIntList(file, m_nValParam))
        return false;
    stringParams.clear();
    if (!LoadRecordList(file, stringParams))
        return false;
    if (Stores(version, 84)) {
        itemRefs.clear();
        if (!LoadRecordList(file, itemRefs))
            return false;
    }
    // Older files lacked command 2 (before 84) and command 8 (before 89); their codes move up.
    if (!Stores(version, 84) && code >= 2)
        ++code;
    if (!Stores(version, 89) && code >= 8)
        ++code;
    // Needs the final code, since the code decides the parameter counts. It also gives a shop act
    // its one integer, so the write to index 0 below has an element to go to.
    Normalize();
    // Before 103 the shop always recorded its goods.
    if (!Stores(version, 103) && code == kEventShop)
        m_nValParam[0] = 1;
    return true;
}

bool EventAct::Save(DataFile& file)
{
    Normalize();
    SaveBody(file);
    SaveIntList(file, m_nValParam);
    SaveRecordList(file, stringParams);
    SaveRecordList(file, itemRefs);
    return true;
}

void EventAct::Normalize()
{
    // An unknown code would index the command tables past their end: it becomes no command.
    if (!IsEventCommandCode(code))
        code = kEventNone;
    const EventCommandInfo& info = EventCommandTable[code];
    // Surplus parameters are cut off and absent ones are added as 0. The normaliser runs after
    // this, so it finds the full number of parameters.
    m_nValParam.resize(static_cast<std::size_t>(info.intCount), 0);
    stringParams.resize(static_cast<std::size_t>(info.stringCount));
    if (EventCommandNormalizers[code] != nullptr)
        EventCommandNormalizers[code](*this);
}

void EventAct::Reset()
{
    Clear();
    m_nValParam.clear();
    stringParams.clear();
    itemRefs.clear();
    Normalize();
}

// --- EventPage ----------------------------------------------------------------------------------

EventPage::EventPage()
{
    Reset();
}

void EventPage::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&graphic);
    AddField(&turn);
    AddField(&eventVariableTest);
    AddField(&eventVariableValue);
    AddField(&eventVariableComparison);
    AddField(&variableIndex);
    AddField(&variableValue);
    AddField(&variableComparison);
    AddField(&firstPlayOnly);
    AddField(&area);
    AddField(&subject);
    // The version decides whether presence and specialCommand take part; for older data they are
    // left out of the lists.
    if (Stores(version, 90))
        AddField(&presence);
    AddField(&positionGroup);
    AddField(&timing);
    if (Stores(version, 71))
        AddStrings(&specialCommand);
}

bool EventPage::Load(DataFile& file)
{
    const int32_t version = LoadedFileVersion;
    if (!LoadBody(file))
        return false;
    acts.clear();
    if (!LoadRecordList(file, acts))
        return false;
    // Timings 7 to 9 came with version 90; older files stored every later timing three lower.
    if (!Stores(version, 90) && timing >= 7)
        timing += 3;
    Normalize();
    return true;
}

bool EventPage::Save(DataFile& file)
{
    Normalize();
    SaveBody(file);
    SaveRecordList(file, acts);
    return true;
}

void EventPage::Normalize()
{
    const StageLimits stage = StageLimitsForNormalizing();
    // A negative group count means the count is not known yet, and the value is kept. With 4
    // groups, 3 stays while 4 and -1 become 0.
    if (stage.groups >= 0 && static_cast<uint32_t>(positionGroup) >= static_cast<uint32_t>(stage.groups))
        positionGroup = 0;
}

void EventPage::Reset()
{
    Clear();
    acts.clear();
    Normalize();
}

// --- Event --------------------------------------------------------------------------------------

Event::Event()
{
    Reset();
}

void Event::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&x);
    AddField(&y);
    if (Stores(version, 72)) {
        AddField(&heldFlag);
        // Stands for the stored bytes of the holder, which is never registered itself; flag and
        // placeholder both belong to versions from 72 on.
        AddLinkPlaceholder();
    }
    AddField(&eventVariable);
    AddField(&firedFlag);
    AddStrings(&name);
}

bool Event::Load(DataFile& file)
{
    if (!LoadBody(file))
        return false;
    // Reached only when the body was read; a failed body leaves holder and pages as they were.
    holder = nullptr;
    pages.clear();
    return LoadRecordList(file, pages);
}

bool Event::Save(DataFile& file)
{
    SaveBody(file);
    SaveRecordList(file, pages);
    return true;
}

void Event::Reset()
{
    Clear();
    holder = nullptr;
    pages.assign(1, EventPage());
}
