#pragma once
// A small stage for the page and command tests, run by the inline page runner:
//
//   8 x 6 cells of land 0; group 0 {(1,1), (2,1)} anchored at (1,1), group 1 {(5,4), (1,1)} at (5,4)
//   hero  party slot 0, the leader, at (1,1)      aide  party slot 1 at (3,3)
//   guard enemy of group 0 at (5,4), on the map   raider enemy of group 3 at (6,1), off the map
//
// Each unit has HP 20 of 25 and SP 5 of 10. Events are added with AddEvent before the test runs
// anything (the event list may move while it grows).
#include "data/EventCommands.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/ValueOperations.h"
#include "game/stage/EventMatching.h"
#include "game/stage/StageScene.h"
#include "tests/support/InlinePageRunner.h"
#include "tests/support/SaveFixtures.h"

#include <memory>
#include <string>
#include <vector>

namespace event_test {

struct ActOf {
    int32_t code;
    std::vector<int32_t> ints;
    std::vector<std::string> strings;
};

inline EventAct MakeAct(const ActOf& spec)
{
    EventAct act;
    act.code = spec.code;
    act.m_nValParam.clear();
    for (int32_t value : spec.ints)
        act.m_nValParam.push_back(value);
    // Enough parameters for every command; the missing ones read 0.
    while (act.m_nValParam.size() < 8)
        act.m_nValParam.push_back(0);
    act.stringParams.clear();
    for (const std::string& text : spec.strings)
        act.stringParams.push_back(EventStringParam(text));
    return act;
}

inline EventPage MakePage(int32_t timing, const std::vector<ActOf>& acts)
{
    EventPage page;
    page.timing = timing;
    page.acts.clear();
    for (const ActOf& spec : acts)
        page.acts.push_back(MakeAct(spec));
    return page;
}

class EventStageTest : public save_test::GameDataTest {
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        CurrentStage.Resize(8, 6);
        for (int32_t& cell : CurrentStage.cells)
            cell = 0;
        CurrentStage.positionGroups.assign(2, PositionGroup());
        CurrentStage.positionGroups[0].cells = {{1, 1}, {2, 1}};
        CurrentStage.positionGroups[0].anchorX = 1;
        CurrentStage.positionGroups[0].anchorY = 1;
        CurrentStage.positionGroups[1].cells = {{5, 4}, {1, 1}};
        CurrentStage.positionGroups[1].anchorX = 5;
        CurrentStage.positionGroups[1].anchorY = 4;
        CurrentStage.events.clear();
        CurrentProgress.variables.assign(256, 0);
        CurrentProgress.inventory.resize(ItemTable.size());

        PartyList[0] = save_test::TemplateUnit(1, "hero", 0);
        PartyList[0].leader = 1;
        PartyList[1] = save_test::TemplateUnit(2, "aide", 0);
        PlaceUnit(PartyList[0], 1, 1);
        PlaceUnit(PartyList[1], 3, 3);

        stage = std::make_unique<StageScene>();
        stage->allies = {&PartyList[0], &PartyList[1]};
        stage->leader = &PartyList[0];
        stage->enemyUnits.assign(2, EnemyUnit());
        PlaceUnit(stage->enemyUnits[0], 5, 4);
        PlaceUnit(stage->enemyUnits[1], 6, 1);
        stage->enemyUnits[1].onMap = 0;
        stage->enemyUnits[1].enemyGroup = 3;
        stage->enemies = {&stage->enemyUnits[0], &stage->enemyUnits[1]};
    }
    void TearDown() override
    {
        stage.reset();
        CurrentStage.SetDefaults();
        GameDataTest::TearDown();
    }

    static void PlaceUnit(Unit& unit, int32_t x, int32_t y)
    {
        unit.onMap = 1;
        unit.defeated = 0;
        unit.x = x;
        unit.y = y;
        unit.stats[kStatHp].base = 25;
        unit.stats[kStatHp].current = 20;
        unit.stats[kStatSp].base = 10;
        unit.stats[kStatSp].current = 5;
    }

    // An event on a cell with the given pages.
    static Event& AddEvent(int32_t x, int32_t y, const std::vector<EventPage>& pages)
    {
        Event event;
        event.x = x;
        event.y = y;
        event.pages.clear();
        for (const EventPage& page : pages)
            event.pages.push_back(page);
        CurrentStage.events.push_back(event);
        return CurrentStage.events.back();
    }

    // Runs a page of the given acts at stage start; the event result.
    int RunActs(const std::vector<ActOf>& acts, int32_t x = 0, int32_t y = 0)
    {
        AddEvent(x, y, {MakePage(kTimingStageStart, acts)});
        return stage->FireTrigger(nullptr, kTimingStageStart);
    }

    Unit* Hero() { return &PartyList[0]; }
    Unit* Aide() { return &PartyList[1]; }
    Unit* Guard() { return &stage->enemyUnits[0]; }
    Unit* Raider() { return &stage->enemyUnits[1]; }

    test_support::InlinePageRunner runner;
    std::unique_ptr<StageScene> stage;
};

} // namespace event_test
