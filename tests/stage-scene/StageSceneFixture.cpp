/*
 * Puts a small, fixed stage world into the game's global tables, plays it one frame at a time and
 * empties those tables again. SetUp fills the tables, party, scene manager and CurrentStage; a
 * test may still change them, then calls MakeScene and feeds input through Step, on which the
 * other input and waiting helpers are built. The scene and the tests share those globals, so a
 * unit read through Hero or Aide is the very object the scene works on. FightBattle stands in for
 * the battle scene by changing the two units and handing control back to the stage.
 */
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/ClassRecord.h"
#include "data/DataFile.h"
#include "data/EnemyUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/FrameTiming.h"
#include "game/SceneManager.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "tests/support/PartyUnits.h"

namespace stage_test {

using platform::Sjis;

namespace {

// Writes into an existing row, so ClassTable must already be larger than id; SetUp sizes it to 3
// for ids 1 and 2 and leaves row 0 at its defaults.
void SetClass(int id, const char* utf8Name, int move, int hp)
{
    ClassRecord& record = ClassTable[id];
    record.id = id;
    record.name = Sjis(utf8Name);
    record.maxLevel = 5;
    record.move = move;
    const int32_t start[9] = {hp, 20, 5, 5, 5, 5, 5, 5, 6};
    std::copy(std::begin(start), std::end(start), record.startStats);
    record.FitKindLists();
}

void SetLand(int id, const char* utf8Name, int cost, int impassable)
{
    LandRecord& land = LandTable[id];
    land.id = id;
    land.name = Sjis(utf8Name);
    land.moveCost = cost;
    land.impassable = impassable;
    // One number serves as table row, as chip and as the value BuildStage writes into a map cell.
    land.chipIndex = id;
}

PositionGroup Group(std::initializer_list<MapPoint> cells, MapPoint anchor)
{
    PositionGroup group;
    // Cleared first so that the group holds exactly the cells passed in, whatever a new group
    // starts with.
    group.cells.clear();
    for (const MapPoint& cell : cells)
        group.cells.push_back(cell);
    group.anchorX = anchor.x;
    group.anchorY = anchor.y;
    return group;
}

EnemyPlacement Guard(int x, int y, int group)
{
    EnemyPlacement placement;
    // Row 1 of the enemy list that SetUp writes to Enemy.dat.
    placement.enemyId = 1;
    placement.x = x;
    placement.y = y;
    placement.enemyGroup = group;
    // The fight entry added below is thus the guard's only action.
    placement.aiActions.clear();
    AIActionEntry fight;
    fight.range = kRangeWholeMap;
    fight.target = 0;
    fight.behaviour = kBehaviourFight;
    placement.aiActions.push_back(fight);
    return placement;
}

PositionSpec Condition(int kind, int group, int secondGroup, const char* utf8Text)
{
    PositionSpec spec;
    spec.kind = kind;
    spec.group = group;
    spec.secondGroup = secondGroup;
    spec.text = Sjis(utf8Text);
    return spec;
}

} // namespace

void StageSceneTest::SetUp()
{
    game.WriteDemoGameSheets();
    // A failure here ends SetUp at once; the test body is then skipped, but TearDown still runs.
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    platform::GameFolder().Invalidate();

    GameSystem.SetDefaults();
    // Off, so that a turn ends only through the map menu; the test of the automatic turn end
    // switches it on itself.
    GameSystem.autoTurnEnd = 0;
    GameSystem.actAgainAfterDefeat = 0;
    GameSystem.aiRouteOption = 1;
    LandTable.clear();
    LandTable.resize(3);
    SetLand(kPlain, "へいち", 1, 0);
    SetLand(kForest, "もり", 2, 0);
    SetLand(kWall, "かべ", 1, 1);
    ClassTable.clear();
    ClassTable.resize(3);
    SetClass(kHeroClass, "けんし", 4, 999);
    SetClass(kGuardClass, "へいし", 3, 999);
    SkillTable.clear();
    SkillTable.resize(2);
    SkillRecord& heal = SkillTable[kHealSkill];
    heal.id = kHealSkill;
    heal.name = Sjis("いやし");
    heal.skillKind = kSkillHeal;
    heal.spCost = 5;
    heal.hit = 100;
    heal.statValue[0] = 30;
    ItemTable.clear();
    ItemTable.resize(2);
    ItemTable[0].stackLimit = 99;
    ItemRecord& herb = ItemTable[kHerb];
    herb.id = kHerb;
    herb.name = Sjis("やくそう");
    herb.itemKind = kItemMedicine;
    herb.stackLimit = 99;
    herb.hit = 100;
    herb.statValue[0] = 30;

    // Two records, so that the guard's index equals its id 1; record 0 stays at its defaults.
    Vector<EnemyUnit> templates(2);
    templates[1].id = 1;
    templates[1].name = Sjis("ガード");
    templates[1].classId = kGuardClass;
    templates[1].level = 1;
    // No random name, growth or skills, so that each run meets the same guard.
    templates[1].randomName = templates[1].randomGrowth = templates[1].randomSkills = 0;
    DataStream out = CreateDataBytes();
    SaveEnemyList(*out, templates);
    game.folder.WriteFile("data/database/Enemy.dat", out->Bytes());

    CurrentProgress = GameProgress();
    CurrentProgress.inventory.resize(4);
    CurrentProgress.AddItem(kHerb, 3);
    CurrentProgress.clearFlagIndex = kClearFlag;
    CurrentProgress.money = 500;
    test_support::EmptyParty();
    // The last argument makes Hero the leader, on whom the attack start and the defeat condition
    // depend; Aide gets 0.
    PartyList[0] = test_support::LevelOneUnit("ヒーロー", kHeroClass, 1);
    PartyList[1] = test_support::LevelOneUnit("エイド", kHeroClass, 0);
    MenuCursorStack.Clear();
    InputStates[0] = InputState{};
    gSceneManager.SetTiming(ComputeFrameTiming(60));
    // Current and next are both the stage, so no scene change is pending when the first frame
    // runs.
    gSceneManager.current = kSceneStage;
    gSceneManager.next = kSceneStage;
    gSceneManager.previous = kSceneWorldMap;
    gSceneManager.keep = 0;
    BuildStage();

    // The hook captures this fixture, so TearDown has to take it out before the fixture is
    // destroyed.
    SetSoundRequestHook([this](int id) {
        sounds.push_back(id);
        return true;
    });
}

void StageSceneTest::TearDown()
{
    // The scene goes first because it holds pointers to units in PartyList, which is refilled
    // further down.
    scene.reset();
    SetSoundRequestHook(nullptr);
    InputStates[0] = InputState{};
    MenuCursorStack.Clear();
    CurrentStage.SetDefaults();
    ItemTable.clear();
    SkillTable.clear();
    ClassTable.clear();
    LandTable.clear();
    PartyList.assign(kPartySlotCount, FriendUnit());
    CurrentProgress = GameProgress();
    gSceneManager.previous = 0;
    gSceneManager.current = 0;
    gSceneManager.next = 0;
    gSceneManager.keep = 0;
    platform::ResetCloseRequestForTesting();
}

void StageSceneTest::BuildStage()
{
    CurrentStage.SetDefaults();
    CurrentStage.cells.clear();
    CurrentStage.Resize(12, 8);
    // The cell indices are worked out after Resize, so that they fit the 12 x 8 layout.
    CurrentStage.cells[CurrentStage.CellIndex(2, 4)] = kForest;
    CurrentStage.cells[CurrentStage.CellIndex(7, 4)] = kWall;
    CurrentStage.positionGroups.clear();
    // The order matters: deploymentGroup refers to this group as 0 and the victory condition to
    // the next one as 1.
    CurrentStage.positionGroups.push_back(Group({{1, 3}, {1, 4}}, {1, 4}));
    CurrentStage.positionGroups.push_back(Group({{3, 6}}, {3, 6}));
    CurrentStage.deploymentGroup = 0;
    CurrentStage.enemyPlacements.clear();
    CurrentStage.enemyPlacements.push_back(Guard(5, 4, 0));
    CurrentStage.enemyPlacements.push_back(Guard(8, 1, 1));
    CurrentStage.victoryConditions.clear();
    CurrentStage.victoryConditions.push_back(Condition(kPositionGroup, 1, 1, "ゴールへいく"));
    CurrentStage.defeatConditions.clear();
    CurrentStage.defeatConditions.push_back(Condition(kPositionLeader, 0, 0, "リーダーがたおれる"));
    CurrentStage.otherConditions.clear();
    CurrentStage.events.clear();
    CurrentStage.clearMoney = kClearMoney;
    CurrentStage.replayMoneyPercent = kReplayPercent;
}

StageScene& StageSceneTest::MakeScene()
{
    scene = std::make_unique<StageScene>();
    return *scene;
}

// Needs a scene from MakeScene. The input is cleared after the frame, so one press lasts exactly
// one Run and the next plain Step is idle.
void StageSceneTest::Step(std::uint16_t dirs, std::uint16_t buttons)
{
    InputStates[0].dirBits = dirs;
    InputStates[0].buttonBits = buttons;
    scene->Run();
    InputStates[0].dirBits = 0;
    InputStates[0].buttonBits = 0;
}

void StageSceneTest::Move(std::uint16_t dirs, int times)
{
    for (int i = 0; i < times; ++i)
        Step(dirs, 0);
}

// The predicate is tested before each frame, so none is run if it already holds; the test after
// the loop catches a change made by the last frame.
bool StageSceneTest::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    return done();
}

bool StageSceneTest::RunUntilState(int state, int maxFrames)
{
    return RunUntil([&] { return scene->state == state; }, maxFrames);
}

void StageSceneTest::DeployHeroAndStart()
{
    Press(kDecide); // はいち
    Press(kDecide); // Hero in slot 0
    Press(kDecide); // on the anchor (1, 4)
    Press(kCancel);
    Press(kCancel);
    // Five single-frame pulses take the cursor from row 0, where the deployment began, to row 5.
    Move(kDown, 5);
    Press(kDecide); // こうりゃくかいし
    // The question opens on its other answer, so the cursor has to go up before the decide key
    // confirms.
    Move(kUp);
    Press(kDecide);
}

void StageSceneTest::DeployHeroAndAide()
{
    Press(kDecide); // はいち
    Press(kDecide); // Hero in slot 0
    Press(kDecide); // on the anchor (1, 4)
    // Only one cancel: it leads from the map back to the unit list, where Aide is next to Hero.
    Press(kCancel);
    Move(kRight);
    Press(kDecide); // Aide
    Move(kUp);
    Press(kDecide); // on (1, 3)
    Press(kCancel);
    Press(kCancel);
}

void StageSceneTest::FightBattle(int allyLoss, int enemyLoss)
{
    // The hand-over is complete only when the stage has gone back to its start state and is kept
    // behind the battle scene.
    ASSERT_TRUE(RunUntil([&] {
        return scene->state == kStageStart && gSceneManager.current == kSceneBattle && gSceneManager.keep == 1;
    }));
    auto hurt = [this](Unit* unit, int loss) {
        ASSERT_NE(unit, nullptr);
        UnitStat& hp = unit->stats[kStatHp];
        // Stops at zero: 30 HP with a loss of 50 leaves 0, not -20, and the unit then counts as
        // defeated.
        hp.current = std::max(hp.current - loss, 0);
        if (hp.current == 0) {
            unit->defeated = 2;
            scene->RemoveUnitFromGrid(unit);
        }
    };
    hurt(scene->battleRequest.ally, allyLoss);
    hurt(scene->battleRequest.enemy, enemyLoss);
    // Looks like a return from battle; the stage itself goes on only with the next Step.
    gSceneManager.previous = kSceneBattle;
    gSceneManager.current = kSceneStage;
    gSceneManager.keep = 0;
}

std::vector<int> StageSceneTest::TakeSounds()
{
    std::vector<int> taken;
    // The swap hands over the list and leaves the fixture's own one empty, so each check sees just
    // the sounds since the last call.
    taken.swap(sounds);
    return taken;
}

FriendUnit& StageSceneTest::Hero() { return PartyList[0]; }
FriendUnit& StageSceneTest::Aide() { return PartyList[1]; }

const CursorEntry& StageSceneTest::Cursor() const { return *MenuCursorStack.current; }

} // namespace stage_test
