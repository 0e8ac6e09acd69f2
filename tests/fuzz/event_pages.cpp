// Runs random event pages on a small random stage: events, pages and acts with any codes and
// parameters (out-of-range ones included), units on and off the map, held events, then a random
// series of timings. Whatever the bytes, no crash, no hang and no undefined behaviour. The pages
// run on the calling thread with scripted input; a page still waiting after 64 steps ends as at
// a shut-down.
#include "data/ClassRecord.h"
#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/stage/StageScene.h"
#include "media/input/MenuCursor.h"
#include "tests/support/InlinePageRunner.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Reads the fuzz input as small numbers; 0 once it is used up.
class ByteReader {
public:
    // Keeps the pointer without copying, so the bytes must outlive the reader.
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // The 0 after the end makes In return its lower bound, so loops with drawn counts shrink to
    // their minimum and a short input still ends.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A value in lower..upper.
    int32_t In(int32_t lower, int32_t upper)
    {
        // In(-1, 23) has a span of 25, so byte 30 gives 5 and the result is 4. One byte is used
        // per call: a span above 256 would leave the top values out of reach, and upper must not
        // be below lower.
        const uint32_t span = static_cast<uint32_t>(upper - lower) + 1;
        return lower + static_cast<int32_t>(Byte() % span);
    }
    // Mostly small values, sometimes any 32-bit one.
    int32_t Param()
    {
        // Below 200 a second byte gives -20 to 235; otherwise four more bytes form the value.
        const uint8_t kind = Byte();
        if (kind < 200)
            return static_cast<int32_t>(Byte()) - 20;
        uint32_t value = 0;
        // The first byte ends up highest, and four bytes of 0xFF give -1. Shifting an unsigned
        // value keeps the top bit free of signed overflow.
        for (int i = 0; i < 4; ++i)
            value = (value << 8) | Byte();
        return static_cast<int32_t>(value);
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Runs once per process, so all inputs share these tables.
bool MakeTables()
{
    GameSystem.SetDefaults();
    LandTable.resize(3);
    SkillTable.resize(3);
    ItemTable.resize(4);
    ClassTable.resize(3);
    for (ClassRecord& job : ClassTable)
        job.maxLevel = 5;
    FriendTemplates.resize(3);
    for (int i = 0; i < 3; ++i) {
        FriendTemplates[i].id = i;
        FriendTemplates[i].randomName = 0;
        FriendTemplates[i].randomGrowth = 0;
        FriendTemplates[i].randomSkills = 0;
    }
    return true;
}

// Valid cells run from 0 to width - 1, so on a map 5 wide both -1 and 5 lie just outside. Being on
// the map is drawn apart from the position, and current HP or SP may be above its base.
void PlaceRandomly(Unit& unit, ByteReader& in, int32_t width, int32_t height)
{
    unit.onMap = in.In(0, 1);
    unit.defeated = in.In(0, 3) == 0 ? 2 : 0;
    unit.x = in.In(-1, width);
    unit.y = in.In(-1, height);
    unit.stats[kStatHp].base = in.In(0, 40);
    unit.stats[kStatHp].current = in.In(0, 40);
    unit.stats[kStatSp].base = in.In(0, 40);
    unit.stats[kStatSp].current = in.In(0, 40);
}

EventAct RandomAct(ByteReader& in)
{
    EventAct act;
    act.code = in.In(-2, 19);
    act.m_nValParam.clear();
    // The number of parameters does not depend on the code, so an act can have fewer than its
    // command reads. The count is drawn once in the loop's first part; in the condition it would
    // use up a byte on every pass.
    for (int i = 0, count = in.In(0, 8); i < count; ++i)
        act.m_nValParam.push_back(in.Param());
    act.stringParams.clear();
    if (in.In(0, 1) != 0)
        act.stringParams.push_back(EventStringParam(std::string(static_cast<std::size_t>(in.In(0, 40)), '\x82')));
    act.itemRefs.clear();
    for (int i = 0, count = in.In(0, 3); i < count; ++i) {
        EventItemRef ref;
        // The item table has four entries, so -2, -1 and 4 to 6 name no item.
        ref.itemId = in.In(-2, 6);
        act.itemRefs.push_back(ref);
    }
    return act;
}

EventPage RandomPage(ByteReader& in)
{
    EventPage page;
    page.timing = in.In(-1, 23);
    page.turn = in.In(0, 3);
    page.eventVariableTest = in.In(0, 1);
    page.eventVariableValue = in.Param();
    page.eventVariableComparison = in.In(-1, 6);
    // One draw value in four gives any index, including ones far outside; otherwise the page tests
    // index 0.
    page.variableIndex = in.In(0, 3) == 0 ? in.Param() : 0;
    page.variableComparison = in.In(-1, 6);
    page.firstPlayOnly = in.In(0, 1);
    page.area = in.In(-1, 4);
    page.subject = in.In(-1, 6);
    page.presence = in.In(0, 1);
    // The stage has at most three groups and may have none, so a page can name a group that does
    // not exist.
    page.positionGroup = in.In(-1, 3);
    page.graphic = in.Param();
    page.specialCommand = std::string(static_cast<std::size_t>(in.In(0, 40)), in.In(0, 1) ? 'a' : '\x82');
    page.acts.clear();
    for (int i = 0, count = in.In(0, 5); i < count; ++i)
        page.acts.push_back(RandomAct(in));
    return page;
}

} // namespace

// Each input builds a stage in the globals, points a StageScene at its units and fires up to six
// timings or look-ups on it. Progress, stage, party and cursor stack outlive a call, so they are
// set afresh before use.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool tablesMade = MakeTables();
    (void)tablesMade;
    ByteReader in(data, size);

    CurrentProgress = GameProgress();
    CurrentProgress.inventory.resize(ItemTable.size());
    CurrentStage.SetDefaults();
    const int32_t width = in.In(1, 8);
    const int32_t height = in.In(1, 8);
    CurrentStage.Resize(width, height);
    // Cell values stay within the three entries of the land table.
    for (int32_t& cell : CurrentStage.cells)
        cell = in.In(0, 2);
    CurrentStage.positionGroups.assign(static_cast<std::size_t>(in.In(0, 3)), PositionGroup());
    for (PositionGroup& group : CurrentStage.positionGroups) {
        for (int i = 0, count = in.In(0, 3); i < count; ++i)
            group.cells.push_back({in.In(-1, width), in.In(-1, height)});
        group.anchorX = in.In(-1, width);
        group.anchorY = in.In(-1, height);
    }
    CurrentStage.events.clear();
    // At least one event is made, because the choice of a held event below needs a list that is
    // not empty.
    for (int e = 0, count = in.In(1, 4); e < count; ++e) {
        Event event;
        event.x = in.In(-1, width);
        event.y = in.In(-1, height);
        event.eventVariable = in.Param();
        event.pages.clear();
        for (int p = 0, pages = in.In(0, 3); p < pages; ++p)
            event.pages.push_back(RandomPage(in));
        CurrentStage.events.push_back(event);
    }

    FriendUnit empty;
    empty.classId = 0;
    // Overwrites every slot, so no party member from the previous input keeps a pointer to one of
    // its events.
    PartyList.assign(kPartySlotCount, empty);
    auto stage = std::make_unique<StageScene>();
    for (int i = 0, count = in.In(0, 3); i < count; ++i) {
        PartyList[i] = FriendTemplates[1];
        PartyList[i].classId = 1;
        PartyList[i].leader = i == 0 ? 1 : 0;
        PlaceRandomly(PartyList[i], in, width, height);
        stage->allies.push_back(&PartyList[i]);
    }
    stage->leader = stage->allies.empty() ? nullptr : stage->allies[0];
    // The list gets its final size before pointers to its elements are taken; growing it later
    // would leave those pointers dangling.
    stage->enemyUnits.assign(static_cast<std::size_t>(in.In(0, 3)), EnemyUnit());
    for (EnemyUnit& enemy : stage->enemyUnits) {
        PlaceRandomly(enemy, in, width, height);
        enemy.enemyGroup = in.In(-2, 102);
        stage->enemies.push_back(&enemy);
    }
    // Units to pass to the timings and to hold events: none, the allies, the enemies.
    std::vector<Unit*> units{nullptr};
    for (FriendUnit* unit : stage->allies)
        units.push_back(unit);
    for (EnemyUnit* enemy : stage->enemies)
        units.push_back(enemy);
    // The list starts with a null entry, so there is always something to pick, and the timings
    // also run without a unit.
    auto pick = [&] { return units[static_cast<std::size_t>(in.In(0, static_cast<int32_t>(units.size()) - 1))]; };
    for (Unit* unit : units)
        if (unit != nullptr && in.In(0, 2) == 0) {
            // Two units may draw the same event: both then point to it, while its holder is the
            // later one.
            Event& held = CurrentStage.events[static_cast<std::size_t>(in.In(0, static_cast<int32_t>(CurrentStage.events.size()) - 1))];
            unit->heldEvent = &held;
            held.holder = unit;
        }
    // The braces make the two picks run from left to right. They may give the same unit twice, or
    // null.
    stage->battleRequest = {pick(), pick(), 0};
    stage->replayFlag = in.In(0, 1);

    MenuCursorStack.Clear();
    test_support::InlinePageRunner runner;
    runner.stepLimit = 64;
    const uint8_t pattern = in.Byte();
    runner.input = [pattern](int step, InputState& input) {
        // With pattern 5, bits 0 and 2 are set: steps 0, 2 and 8 give 1, steps 4 and 9 give 2, and
        // step 1 gives 0. Pattern 255 gives 1 at every step.
        input.buttonBits = static_cast<uint16_t>((pattern >> (step % 8)) & 1 ? 1 : (step % 5 == 4 ? 2 : 0));
        input.dirBits = static_cast<uint16_t>(step % 7 == 3 ? kDirUp : 0);
    };

    char name[kMenuNameBytes];
    // Stops early once a page has set a result for the stage.
    for (int call = 0, calls = in.In(1, 6); call < calls && stage->eventResult == kEventResultNone; ++call) {
        switch (in.In(0, 4)) {
        case 0:
            stage->FireTrigger(pick(), in.In(-1, 23));
            break;
        case 1:
            stage->FireTurnStart(in.In(0, 1));
            break;
        case 2:
            stage->FireTurnEnd(in.In(0, 1));
            break;
        case 3:
            stage->FireActionEnd(pick());
            break;
        default:
            stage->FindSpecialCommand(pick(), name);
            for (Event& event : CurrentStage.events)
                (void)stage->FirstActivePage(&event);
            break;
        }
    }
    // Destroys the stage while the runner, the party and the events still exist; left to the end
    // of the function, the runner would go first, as it was declared later.
    stage.reset();
    MenuCursorStack.Clear();
    return 0;
}
