/*
 * Reads, writes, resets and repairs scripted events, which nest as event, pages and acts, an act
 * holding integer, text and item lists. RegisterFields settles which fields a record of a given
 * version stores; Load and Save then take that body first and the lists after it, in one fixed
 * order. Loading also moves the command and timing codes of older files to their present numbers.
 * Pages and acts are then fitted by Normalize to the stage limits LimitsOf picks and, for some
 * commands, to the item, land and friend tables, so those tables have to be filled beforehand.
 */
#include "data/Event.h"

#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"

#include <algorithm>

namespace {

// A size beyond INT32_MAX counts as INT32_MAX, so the cast cannot come out negative.
int32_t CountOf(std::size_t size)
{
    return static_cast<int32_t>(std::min<std::size_t>(size, INT32_MAX));
}

// An index the act does not have is passed over, so the list never grows here.
void ClampAt(EventAct& act, int index, int32_t lower, int32_t upper)
{
    if (act.m_nValParam.IsValidIndex(index))
        act.m_nValParam[index] = ClampParameter(act.m_nValParam[index], lower, upper);
}

// A position-group parameter. While an old stage file is read the groups follow the events, so
// their count is not known yet; the stage fits the events again once it has its groups.
void ClampGroupAt(EventAct& act, int index, const StageLimits& stage)
{
    // Group 0 is no valid choice here. On a stage of 4 groups a stored 9 becomes 3 and a stored 0
    // becomes 1; with a single group the range 1 to 0 is empty and ClampParameter gives 0.
    if (stage.groups >= 0)
        ClampAt(act, index, 1, stage.groups - 1);
}

// Group and cell are both fitted without a look at parameter 0, so values the act may not use are
// changed as well.
void NormalizeMoveCursor(EventAct& act, const StageLimits& stage)
{
    ClampGroupAt(act, 1, stage);
    ClampAt(act, 2, 0, stage.width - 1);
    ClampAt(act, 3, 0, stage.height - 1);
}

// Parameter 1 may be -1, parameter 2 may not: with 50 lands they are held to -1..49 and 0..49.
void NormalizeMapChip(EventAct& act, const StageLimits& stage)
{
    const int32_t lands = CountOf(LandTable.size());
    ClampAt(act, 1, -1, lands - 1);
    ClampAt(act, 2, 0, lands - 1);
    ClampGroupAt(act, 3, stage);
}

void NormalizeGraphic(EventAct&, const StageLimits&) {}

void NormalizeStatus(EventAct& act, const StageLimits& stage)
{
    ClampGroupAt(act, 3, stage);
}

// Only the item id is fitted, to 1 or more; the count in parameter 1 stays as stored.
void NormalizeItems(EventAct& act, const StageLimits&)
{
    ClampAt(act, 0, 1, CountOf(ItemTable.size()) - 1);
}

// Goods with an unknown id are dropped, not moved to a valid one, so the list can get shorter. The
// unsigned compare also catches negative ids: -1 turns into 4294967295.
void NormalizeShop(EventAct& act, const StageLimits&)
{
    const std::size_t items = ItemTable.size();
    std::erase_if(act.itemRefs, [items](const EventItemRef& ref) { return static_cast<uint32_t>(ref.itemId) >= items; });
}

// Starts at 1 because template 0 has class 0 and stands for no unit.
void NormalizeCharacter(EventAct& act, const StageLimits&)
{
    ClampAt(act, 0, 1, CountOf(FriendTemplates.size()) - 1);
}


// The functions that fit a command's parameters to the loaded data, by command code.
using EventNormalizer = void (*)(EventAct&, const StageLimits&);
// The position is the command code: entry 3 is the cursor move, and 14 and 15 share
// NormalizeCharacter. Null means that only the lengths of the lists are fitted.
const EventNormalizer EventCommandNormalizers[kEventCommandCount] = {
    nullptr, nullptr, nullptr, NormalizeMoveCursor, nullptr, nullptr,
    nullptr, NormalizeMapChip, NormalizeGraphic, nullptr, NormalizeStatus, nullptr,
    NormalizeItems, NormalizeShop, NormalizeCharacter, NormalizeCharacter, nullptr, nullptr,
};

// The stage a file being read or written belongs to, else the stage in play.
StageLimits LimitsOf(const DataFile& file)
{
    return file.StageLimits() != nullptr ? *file.StageLimits() : CurrentStageLimits();
}

} // namespace

// --- EventStringParam, EventItemRef -----------------------------------------------------------

void EventStringParam::RegisterFields(int32_t)
{
    // Emptied first, so that registering again for another version does not list the text twice.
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
    // Negative ids count as too large in the unsigned compare; id 0 passes whenever the table has
    // a record.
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

// After a false return the act holds whatever was read so far, with neither the code shifts nor
// the fitting applied.
bool EventAct::Load(DataFile& file)
{
    const int32_t version = file.Version();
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
    // Has to follow the shift for 84, as it works on the code that one produced: a stored 7 from
    // before 84 becomes 8 there and 9 here, while a 7 from version 85 stays 7.
    if (!Stores(version, 89) && code >= 8)
        ++code;
    // Comes after the shifts because the code chooses both the counts and the normalizer, and
    // before the shop step because the resize makes sure parameter 0 exists.
    Normalize(LimitsOf(file));
    // Before 103 the shop always recorded its goods.
    if (!Stores(version, 103) && code == kEventShop)
        m_nValParam[0] = 1;
    return true;
}

// Saving fits the act in memory too, so it can differ afterwards. The four parts are written in
// the order Load reads them.
bool EventAct::Save(DataFile& file)
{
    Normalize(LimitsOf(file));
    SaveBody(file);
    SaveIntList(file, m_nValParam);
    SaveRecordList(file, stringParams);
    SaveRecordList(file, itemRefs);
    return true;
}

void EventAct::Normalize(const StageLimits& stage)
{
    // An unknown code would index the command tables past their end: it becomes no command.
    if (!IsEventCommandCode(code))
        code = kEventNone;
    const EventCommandInfo& info = EventCommandTable[code];
    // Short lists are padded and long ones cut: a cursor move with two integers gets two zeros,
    // one with six loses the last two. The normalizers run afterwards, on lists of the right
    // length.
    m_nValParam.resize(static_cast<std::size_t>(info.intCount), 0);
    stringParams.resize(static_cast<std::size_t>(info.stringCount));
    if (EventCommandNormalizers[code] != nullptr)
        EventCommandNormalizers[code](*this, stage);
}

void EventAct::Reset()
{
    Clear();
    m_nValParam.clear();
    stringParams.clear();
    itemRefs.clear();
    // Gives the emptied lists the lengths the command needs again.
    Normalize(CurrentStageLimits());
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
    // A field added by a later version is registered at its place in the file, not at the end;
    // moving it would misread what follows.
    if (Stores(version, 90))
        AddField(&presence);
    AddField(&positionGroup);
    AddField(&timing);
    if (Stores(version, 71))
        AddStrings(&specialCommand);
}

bool EventPage::Load(DataFile& file)
{
    const int32_t version = file.Version();
    if (!LoadBody(file))
        return false;
    acts.clear();
    if (!LoadRecordList(file, acts))
        return false;
    // Timings 7 to 9 came with version 90; older files stored every later timing three lower.
    if (!Stores(version, 90) && timing >= 7)
        timing += 3;
    Normalize(LimitsOf(file));
    return true;
}

bool EventPage::Save(DataFile& file)
{
    Normalize(LimitsOf(file));
    SaveBody(file);
    SaveRecordList(file, acts);
    return true;
}

void EventPage::Normalize(const StageLimits& stage)
{
    // A negative group count means the groups are not known yet, and the value is left alone.
    // Otherwise negative groups fail the unsigned compare too and become 0.
    if (stage.groups >= 0 && static_cast<uint32_t>(positionGroup) >= static_cast<uint32_t>(stage.groups))
        positionGroup = 0;
}

void EventPage::Reset()
{
    Clear();
    acts.clear();
    Normalize(CurrentStageLimits());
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
    // The placeholder stands for the stored bytes of the holder link, which have to be stepped
    // over for the fields after them to line up.
    if (Stores(version, 72)) {
        AddField(&heldFlag);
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
    // The carrier is never taken from the file; a loaded event has none until one is set.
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
    // Load, by contrast, takes as many pages as the file has, possibly none, so code that wants
    // the first page checks for it, as RunStartEvent does.
    pages.assign(1, EventPage());
}
