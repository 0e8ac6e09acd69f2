// The two stages of the demo, drawn as rows of land letters:
//   . grass  = road  f forest  h hill  ~ river  _ fort floor  # fort wall
#include "tools/make-demo-game/DemoStory.h"

#include "tools/make-demo-game/DemoGame.h"
#include "tools/make-demo-game/DemoMapArt.h"

#include "data/EventCommands.h"
#include "data/StageMap.h"
#include "data/ValueOperations.h"

#include <string>
#include <utility>

namespace demo {
namespace {

// "砦の外れ": the tower (group 1) stands beyond the river, reached over the bridge at (12, 6).
constexpr const char* kOutskirts[] = {
    "ff....hh....~...",
    "f.....h.....~.__",
    "......f.....~.__",
    "..ff........~...",
    "..ff....f...~...",
    "........f...~...",
    "================",
    "............~...",
    "...h....ff..~...",
    "...hh...ff..~...",
    "............~..f",
    "f...........~.ff",
};

// "星見の砦": walls round the fort, the gate at the bottom opening into the hall, the star room
// (group 1) at the top opening onto it.
constexpr const char* kFort[] = {
    "....................",
    ".##################.",
    ".#______#__#______#.",
    ".#______#__#______#.",
    ".#______#__#______#.",
    ".#________________#.",
    ".#__##________##__#.",
    ".#__##________##__#.",
    ".#________________#.",
    ".#______#__#______#.",
    ".#______#..#______#.",
    ".########..########.",
    "..........==........",
    "..ff......==.....hh.",
    "..ff......==.....hh.",
};

// A letter without a case of its own, the dot included, becomes grass, so a mistyped letter shows
// up as a grass cell and not as an error.
int32_t LandOf(char letter)
{
    switch (letter) {
    case '=': return kRoad;
    case 'f': return kForest;
    case 'h': return kHill;
    case '~': return kRiver;
    case '_': return kFortFloor;
    case '#': return kFortWall;
    default: return kGrass;
    }
}

// The number of rows comes from the array's type and the width from its first row alone:
// kOutskirts gives 16 x 12 and kFort 20 x 15. Each row must be as long as the first, since a
// shorter one would be read past its end and the surplus of a longer one is dropped.
template <std::size_t Rows>
void DrawGrid(StageMap& stage, const char* const (&rows)[Rows])
{
    const int32_t width = static_cast<int32_t>(std::char_traits<char>::length(rows[0]));
    stage.Resize(width, static_cast<int32_t>(Rows));
    for (int32_t y = 0; y < static_cast<int32_t>(Rows); ++y)
        for (int32_t x = 0; x < width; ++x)
            stage.cells[stage.CellIndex(x, y)] = LandOf(rows[y][x]);
}

// Both corners belong to the rectangle, and its cells are added row by row. From (0, 8) to (2, 10)
// gives nine cells, here with the anchor (1, 9) in the middle; a corner pair in the wrong order
// gives a group without cells.
PositionGroup Group(const char* name, int32_t anchorX, int32_t anchorY, int32_t fromX, int32_t fromY, int32_t toX,
                    int32_t toY)
{
    PositionGroup group;
    group.name = J(name);
    group.anchorX = anchorX;
    group.anchorY = anchorY;
    for (int32_t y = fromY; y <= toY; ++y)
        for (int32_t x = fromX; x <= toX; ++x)
            group.cells.push_back({x, y});
    return group;
}

// Sets three fields and leaves the rest at their defaults; an entry that needs a position group
// gets it afterwards, as in Outskirts.
AIActionEntry Behaviour(int32_t range, int32_t target, int32_t behaviour)
{
    AIActionEntry entry;
    entry.range = range;
    entry.target = target;
    entry.behaviour = behaviour;
    return entry;
}

// The group here is the enemy group, a numbering separate from the stage's position groups. Reset
// comes first so that it cannot undo the values set after it.
EnemyPlacement Place(int32_t enemyId, int32_t x, int32_t y, int32_t group, Vector<AIActionEntry> behaviour)
{
    EnemyPlacement placement;
    placement.Reset();
    placement.enemyId = enemyId;
    placement.x = x;
    placement.y = y;
    placement.enemyGroup = group;
    placement.aiActions = std::move(behaviour);
    return placement;
}

EventAct Act(int32_t code, Vector<int32_t> ints, const char* text = nullptr)
{
    EventAct act;
    act.code = code;
    act.m_nValParam = std::move(ints);
    // An act without text gets no string parameter at all, not an empty one.
    if (text != nullptr)
        act.stringParams.push_back(EventStringParam(J(text)));
    return act;
}

EventAct Message(const char* text)
{
    return Act(kEventMessage, {}, text);
}

// Timing codes the stages use.
constexpr int32_t kAllyTurnStart = 0;
constexpr int32_t kAllyActionEnd = 2;
constexpr int32_t kLeaderDefeated = 14;
constexpr int32_t kStageStart = 21;
// Areas, subjects and presences of a page's unit test.
constexpr int32_t kInGroup = 3;
constexpr int32_t kLeaderSubject = 4;
constexpr int32_t kIsThere = 0;

Event MakeEvent(const char* name, int32_t x, int32_t y, EventPage page)
{
    Event event;
    event.name = J(name);
    event.x = x;
    event.y = y;
    event.pages = {std::move(page)};
    return event;
}

// Only the timing and the acts are set here. A page that also depends on a turn or a place has
// those fields filled in by its caller.
EventPage Page(int32_t timing, Vector<EventAct> acts)
{
    EventPage page;
    page.timing = timing;
    page.acts = std::move(acts);
    return page;
}

// The leader standing in a group after an action.
EventPage LeaderReaches(int32_t group, Vector<EventAct> acts)
{
    EventPage page = Page(kAllyActionEnd, std::move(acts));
    page.graphic = kGoalMarkGraphic; // a star on the goal cell
    // The timing alone would not tell who acted or where; these four fields narrow the page to the
    // leader being inside the group. The group is an index into the stage's positionGroups, so 1
    // means the second one listed.
    page.area = kInGroup;
    page.subject = kLeaderSubject;
    page.presence = kIsThere;
    page.positionGroup = group;
    return page;
}

// The leader fallen in a battle ends the game.
Event LeaderFalls(int32_t x, int32_t y)
{
    // The caller picks the cell because the stages already use different ones in column 0: (0, 2)
    // is the next after two other events, (0, 1) after one.
    return MakeEvent("たおれる", x, y, Page(kLeaderDefeated, {Message("セラはたおれた……"), Act(kEventGameOver, {})}));
}

PositionSpec Condition(int32_t kind, const char* text, int32_t group = 0, int32_t placement = 0)
{
    PositionSpec spec;
    spec.kind = kind;
    spec.text = J(text);
    spec.group = group;
    spec.placementIndex = placement;
    // A group condition carries its group in both fields; for the other kinds the second stays 0.
    spec.secondGroup = kind == kPositionGroup ? group : 0;
    return spec;
}

// Many parts of a stage refer to each other by index, so the order of the lists below matters:
// position group 1, placement 2 and event 2 are each named again further down.
StageMap Outskirts()
{
    StageMap stage;
    stage.name = J("砦の外れ");
    DrawGrid(stage, kOutskirts);
    stage.positionGroups = {Group("はいち", 1, 9, 0, 8, 2, 10), Group("見張り台", 14, 1, 14, 1, 15, 2)};
    stage.deploymentGroup = 0;
    stage.clearMoney = 300;
    stage.experiencePercent = 300; // the first fights lift Sera a level
    const Vector<AIActionEntry> charge = {Behaviour(0, 0, 1)};
    stage.enemyPlacements = {
        Place(kStrayRaider, 8, 2, 0, charge),
        Place(kStrayRaider, 9, 9, 0, charge),
        Place(kFireRaiser, 15, 5, 1, {Behaviour(1, 0, 1), Behaviour(0, 8, 1)}),
    };
    // Entry 1 is the second behaviour of the third placement, the fire-raiser. Behaviour takes no
    // position group, so it is set here, once the placements are in the list.
    stage.enemyPlacements[2].aiActions[1].positionGroup = 1; // heads for the tower
    EventPage reinforcement = Page(kAllyTurnStart, {Message("川の向こうに火つけ盗賊があらわれた！"), Act(kEventEnemyGroup, {1, 1})});
    // Page has no parameter for the turn, so this page is built ahead of the event list and moved
    // into it.
    reinforcement.turn = 3;
    stage.events = {
        MakeEvent("はじまり", 0, 0, Page(kStageStart, {Message("セラ「砦の外れに盗賊の影……。\n見張り台まで急がないと！」")})),
        MakeEvent("援軍", 0, 1, std::move(reinforcement)),
        MakeEvent("見張り台", 14, 1,
                  LeaderReaches(1, {Message("見張り台にたどりついた！\nトビ「セラ、加勢するよ！」"), Act(kEventParty, {kTobi, 1}),
                                    Act(kEventShop, {1}), Act(kEventStageClear, {})})),
        LeaderFalls(0, 2),
    };
    // Event 2 is the watchtower, and its act 2 is the shop, after the message and the party act.
    // An event or act inserted before them shifts these indices, and the goods would land on
    // another act.
    EventAct& shop = stage.events[2].pages[0].acts[2];
    for (int32_t item : {kHerb, kSpiritWater, kLeatherShieldItem}) {
        EventItemRef goods;
        goods.itemId = item;
        shop.itemRefs.push_back(goods);
    }
    stage.victoryConditions = {Condition(kPositionGroup, "セラが見張り台にたどりつく", 1)};
    stage.defeatConditions = {Condition(kPositionLeader, "セラがたおれる")};
    // The last two arguments are group 0 and placement 2, the fire-raiser of the list above.
    stage.otherConditions = {Condition(kPositionEnemy, "3ターン目に火つけ盗賊があらわれる", 0, 2)};
    return stage;
}

StageMap Fort()
{
    StageMap stage;
    stage.name = J("星見の砦");
    DrawGrid(stage, kFort);
    stage.positionGroups = {Group("はいち", 10, 13, 9, 12, 11, 14), Group("星の間", 9, 2, 9, 2, 10, 3)};
    stage.clearMoney = 800;
    stage.replayMoneyPercent = 0;
    const Vector<AIActionEntry> guard = {Behaviour(2, 0, 1), Behaviour(0, 5, 0)};
    // The chief must stay first, as the last condition names him by placement 0. At (10, 5) he
    // stands in the hall directly below the star room's opening, which is columns 9 and 10.
    stage.enemyPlacements = {
        Place(kChiefGaro, 10, 5, 0, guard),
        Place(kStrayRaider, 6, 8, 0, {Behaviour(0, 0, 1)}),
        Place(kStrayRaider, 13, 8, 0, {Behaviour(0, 0, 1)}),
        Place(kFireRaiser, 4, 3, 0, {Behaviour(1, 0, 1)}),
    };
    stage.events = {
        MakeEvent("はじまり", 0, 0, Page(kStageStart, {Message("ガロ「星の欠片はいただいた！\nここまで来られるものなら来てみな！」")})),
        MakeEvent("星の間", 9, 2,
                  LeaderReaches(1, {Message("星の間を取りもどした！"), Act(kEventVariable, {1, kOpAdd, 1}),
                                    Act(kEventStageClear, {})})),
        LeaderFalls(0, 1),
    };
    stage.victoryConditions = {Condition(kPositionGroup, "セラが星の間にたどりつく", 1)};
    stage.defeatConditions = {Condition(kPositionLeader, "セラがたおれる")};
    stage.otherConditions = {Condition(kPositionEnemy, "盗賊の頭ガロ", 0, 0)};
    return stage;
}

// The suffix is added here, so kStage1File and kStage2File are given without it. The joined string
// lives until SaveToFile returns.
bool WriteStage(StageMap& stage, const char* file)
{
    return stage.SaveToFile((std::string(file) + "_000").c_str()) == 1;
}

} // namespace

bool WriteStages()
{
    // The tables are loaded before either stage is built or saved; if that fails, no stage file is
    // written.
    if (!LoadWrittenTables())
        return false;
    StageMap outskirts = Outskirts();
    StageMap fort = Fort();
    // A failure with the first stage leaves the second unwritten.
    return WriteStage(outskirts, kStage1File) && WriteStage(fort, kStage2File);
}

} // namespace demo
