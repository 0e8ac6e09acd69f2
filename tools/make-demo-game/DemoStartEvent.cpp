// The start event: Sera joins and leads, with a little money and three herbs; variable 1 counts
// the watches kept (the first starts now); the village shop sells herbs, a sword and a shield.
#include "tools/make-demo-game/DemoStory.h"

#include "tools/make-demo-game/DemoGame.h"

#include "data/Database.h"
#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/ValueOperations.h"

namespace demo {

bool LoadWrittenTables()
{
    return LoadDatabase() == 1 && LoadFriendTemplatesFile() == 1;
}

namespace {

EventAct Act(int32_t code, Vector<int32_t> ints)
{
    EventAct act;
    act.code = code;
    act.m_nValParam = std::move(ints);
    return act;
}

} // namespace

bool WriteStartEvent()
{
    if (!LoadWrittenTables())
        return false;
    Event start;
    start.name = J("はじまり");
    EventPage& page = start.pages[0];
    page.acts = {
        Act(kEventParty, {kSera, 1}),
        Act(kEventMoney, {300}),
        Act(kEventItems, {kHerb, 3}),
        Act(kEventVariable, {1, kOpAssign, 1}),
        Act(kEventShop, {1}),
    };
    // The village shop's goods, on sale from the first intermission.
    for (int32_t item : {kHerb, kWoodenSwordItem, kLeatherShieldItem}) {
        EventItemRef goods;
        goods.itemId = item;
        page.acts.back().itemRefs.push_back(goods);
    }
    return start.SaveToFile(kStartEventPath) == 1;
}

} // namespace demo
