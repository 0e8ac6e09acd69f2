/*
 * Builds the small world a battle test runs in, steps it by hand and clears it away. SetUp starts
 * the game on its sheets, fills the global tables, progress and scene manager, then installs the
 * fake host, the fixed draw and the sound recorder. StartBattle creates the scene from the host's
 * request; from then on the battle moves only through Step, which the other helpers repeat. The
 * request points at the fixture's own two units, so a test changes them in place.
 */
#include "tests/battle-scene/BattleSceneFixture.h"

#include "data/ClassRecord.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/FrameTiming.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "media/graphics/ResourceTables.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "tools/demo-assets/DemoSheets.h"

namespace battle_scene_test {

using platform::Sjis;

namespace {

// The id is the entry's position, so the order of the calls in SetUp decides it: the nameless
// first class takes 0, which puts the hero at kHeroClass (1) and the raider at kRaiderClass (2).
ClassRecord& AddClass(const char* utf8Name, int graphic)
{
    ClassRecord& added = ClassTable.emplace_back();
    added.id = static_cast<int32_t>(ClassTable.size() - 1);
    added.name = Sjis(utf8Name);
    added.graphic = graphic;
    added.maxLevel = 30;
    added.FitKindLists();
    return added;
}

// The values must stand in the order of the kStat indices, because the loop copies them by
// position.
void SetStats(Unit& unit, const StatLine& s)
{
    const int values[kStatCount] = {s.hp,         s.sp,    s.attack,   s.defence, s.magic,
                                    s.resistance, s.skill, s.reaction, s.speed};
    for (int k = 0; k < kStatCount; ++k) {
        unit.stats[k].index = k;
        unit.stats[k].base = values[k];
        unit.stats[k].current = values[k];
    }
    // For HP and SP the base is the maximum and current is what is left, so the loop's base is
    // replaced here. A line starting {30, 60, ...} gives current 30 and base 60.
    unit.stats[kStatHp].base = s.maxHp;
    unit.stats[kStatSp].base = s.maxSp;
}

} // namespace

void BattleSceneTest::SetUp()
{
    game.WriteDemoGameSheets();
    // The backdrop that kBareLand falls back to, as its background name stays empty below.
    game.WriteSheet(gfx::MakeBattleBackdrop("bmp\\back\\デフォルト.bmp", 5));
    // A failed ASSERT here leaves SetUp early; the test body is then skipped, but TearDown still
    // runs, so it must cope with a battle that was never created.
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    const int sheets[] = {menu::kAccessorySheet, kBattleFaces};
    ASSERT_TRUE(gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), sheets, 2));

    GameSystem.SetDefaults();
    GameSystem.attributes.resize(2);
    GameSystem.battleCommands.assign(kBattleCommandCount, IntEntry(1));
    ClassTable.clear();
    AddClass("なし", 0);
    AddClass("けんし", 0);
    AddClass("さんぞく", 1);
    LandTable.clear();
    LandTable.resize(3);
    LandTable[kPlainLand].name = Sjis("草原");
    LandTable[kPlainLand].background = "bmp\\back\\Back_Grass.bmp";
    LandTable[kBareLand].name = Sjis("川");
    LandTable[kShortLand].name = Sjis("砦");
    LandTable[kShortLand].background = "bmp\\back\\Back_Fort.bmp";
    LandTable[kShortLand].battleEffect = kLandEffectBattleTimePercent;
    LandTable[kShortLand].battleEffectValue = 50;
    for (int i = 0; i < 3; ++i)
        LandTable[i].id = i;

    ItemTable.clear();
    ItemTable.resize(4);
    for (int i = 0; i < 4; ++i)
        ItemTable[i].id = i;
    ItemTable[kHerb].name = Sjis("やくそう");
    ItemTable[kHerb].itemKind = kItemMedicine;
    // Makes the 30 below a percentage: with the default ally's 60 maximum HP the herb stands for
    // 18 points.
    ItemTable[kHerb].valuesArePercent = 1;
    ItemTable[kHerb].statValue[kStatHp] = 30;
    ItemTable[kSword].name = Sjis("どうのつるぎ");
    ItemTable[kSword].itemKind = kItemWeapon;
    ItemTable[kSword].sound = "wave\\sword.wav";
    ItemTable[kSword].effectAnim = 3;
    ItemTable[kSword].effectColour = 1;
    ItemTable[kKeepsake].name = Sjis("かたみ");
    ItemTable[kKeepsake].itemKind = kItemTreasure;

    SkillTable.clear();
    SkillTable.resize(kSkillCount);
    for (int i = 0; i < kSkillCount; ++i)
        SkillTable[i].id = i;
    SkillTable[kQuickGuard].name = Sjis("かまえ");
    SkillTable[kQuickGuard].skillKind = kSkillGuard;
    SkillTable[kQuickGuard].effectTarget = kTargetSelf;
    SkillTable[kQuickGuard].quick = 1;
    SkillTable[kQuickGuard].powerBonus = 5;
    SkillTable[kFireSkill].name = Sjis("ほのお");
    SkillTable[kFireSkill].skillKind = kSkillMagicAttack;
    SkillTable[kFireSkill].effectTarget = kTargetOpponent;
    SkillTable[kFireSkill].spCost = 3;
    SkillTable[kFireSkill].sound = "wave\\fire.wav";
    SkillTable[kFireSkill].effectAnim = 25;
    SkillTable[kFireSkill].effectColour = 3;
    SkillTable[kTimeBack].name = Sjis("まきもどし");
    SkillTable[kTimeBack].skillKind = kSkillTime;
    SkillTable[kTimeBack].effectTarget = kTargetTime;
    // The sign gives the direction on the timeline: -1 goes one entry back, while the 99 of
    // kTimeSkip is large enough to run past the end.
    SkillTable[kTimeBack].powerBonus = -1;
    SkillTable[kTimeSkip].name = Sjis("とばし");
    SkillTable[kTimeSkip].skillKind = kSkillTime;
    SkillTable[kTimeSkip].effectTarget = kTargetTime;
    SkillTable[kTimeSkip].quick = 1;
    SkillTable[kTimeSkip].powerBonus = 99;
    SkillTable[kToTheFort].name = Sjis("とりで");
    SkillTable[kToTheFort].skillKind = kSkillTerrain;
    SkillTable[kToTheFort].effectTarget = kTargetTerrain;
    // The land is stored one higher than its index, so kShortLand (2) is written as 3.
    SkillTable[kToTheFort].powerBonus = kShortLand + 1;
    SkillTable[kBoost].name = Sjis("きあい");
    SkillTable[kBoost].skillKind = kSkillSupport;
    SkillTable[kBoost].effectTarget = kTargetSelf;
    SkillTable[kBoost].statValue[kStatAttack] = 5;

    CurrentProgress = GameProgress();
    // The inventory is indexed by item id, so it can be sized only once ItemTable is filled.
    CurrentProgress.inventory.resize(ItemTable.size());
    CurrentProgress.scoutPoints = 1;
    CurrentStage.experiencePercent = 100;
    CurrentStage.replayExperiencePercent = 50;
    MenuCursorStack.Clear();
    InputStates[0] = InputState{};
    gSceneManager.SetTiming(ComputeFrameTiming(60));
    // Current and next agree, so no scene change is pending; RunToTheEnd later recognises the end
    // by current turning into the stage.
    gSceneManager.current = kSceneBattle;
    gSceneManager.next = kSceneBattle;
    gSceneManager.previous = kSceneStage;
    ResetBattleColourCountersForTesting();

    // Comes after the skill table is filled, since SetUnits sizes each unit's skill slots from it.
    SetUnits({60, 60, 10, 10, 30, 10, 10, 10, 10, 10, 10}, {40, 40, 0, 0, 20, 10, 10, 10, 10, 10, 10});
    host = test_support::InstallFakeBattleHost();
    host->request = {&ally, &enemy, kPlainLand};
    // The lambda reads draw at each roll, so a test can change the outcome in the middle of a
    // battle.
    random_ = std::make_unique<ScopedUnitRandomSource>([this] { return draw; });
    SetSoundRequestHook([this](int id) {
        sounds.push_back(id);
        return true;
    });
}

void BattleSceneTest::TearDown()
{
    // The scene goes first, while the random source, the hook and the tables it works with still
    // exist. The source and the hook both capture this fixture and must be gone before it is
    // destroyed.
    battle.reset();
    random_.reset();
    SetSoundRequestHook(nullptr);
    gSceneManager.DeleteScenes();
    gSceneManager.keep = 0;
    gSceneManager.current = gSceneManager.next = gSceneManager.previous = 0;
    InputStates[0] = InputState{};
    MenuCursorStack.Clear();
    ItemTable.clear();
    SkillTable.clear();
    ClassTable.clear();
    LandTable.clear();
    CurrentProgress = GameProgress();
    // A battle that failed to load its background leaves a close request behind, which the next
    // test would otherwise find already set.
    platform::ResetCloseRequestForTesting();
}

// Assigns fresh values to the existing units instead of creating new ones, so the pointers in the
// host's request stay valid when a test calls this after SetUp.
void BattleSceneTest::SetUnits(const StatLine& allyStats, const StatLine& enemyStats)
{
    ally = FriendUnit();
    ally.name = Sjis("セラ");
    ally.classId = kHeroClass;
    ally.level = 5;
    ally.maxLevel = 30;
    ally.ex = 90;
    ally.randomName = ally.randomGrowth = ally.randomSkills = 0;
    SetStats(ally, allyStats);
    ally.skillSlots.resize(SkillTable.size());
    enemy = EnemyUnit();
    enemy.name = Sjis("とうぞく");
    enemy.classId = kRaiderClass;
    enemy.level = 5;
    enemy.maxLevel = 30;
    enemy.enemySide = 1;
    SetStats(enemy, enemyStats);
    enemy.skillSlots.resize(SkillTable.size());
}

// The phase, like any change to the host's request, has to be in place before the Step below,
// because that first frame runs Init.
BattleScene& BattleSceneTest::StartBattle(bool playerPhase)
{
    host->playerPhase = playerPhase;
    battle = std::make_unique<BattleScene>();
    Step(); // Init, then the first fade step
    return *battle;
}

// The input is cleared again after Run, so a press lasts exactly one frame and never leaks into
// the next Step.
void BattleSceneTest::Step(std::uint16_t buttons, std::uint16_t dirs)
{
    InputStates[0].dirBits = dirs;
    InputStates[0].buttonBits = buttons;
    battle->Run();
    InputStates[0].dirBits = 0;
    InputStates[0].buttonBits = 0;
}

// The state is tested before each frame, so a battle already in the wanted state does not move.
// The test after the loop catches a state reached by the very last frame.
bool BattleSceneTest::RunUntilState(int wanted, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (battle->state == wanted)
            return true;
        Step();
    }
    return battle->state == wanted;
}

// Because the state is checked before decide is pressed, asking for the command menu or the target
// choice stops there with the choice still open. The results pages get no key press here.
bool BattleSceneTest::PlayUntilState(int wanted, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (battle->state == wanted)
            return true;
        const bool waits = battle->state == kBattleCommandMenu || battle->state == kBattleAttackTarget;
        Step(waits ? kDecide : 0);
    }
    return battle->state == wanted;
}

bool BattleSceneTest::RunToTheEnd(int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (gSceneManager.current == kSceneStage)
            return true;
        const bool waits = battle->state == kBattleCommandMenu || battle->state == kBattleAttackTarget ||
                           battle->state == kBattleResults;
        Step(waits ? kDecide : 0);
    }
    return false;
}

// Expects the command menu with the cursor on its first row. The skill's row equals its id, so
// kFireSkill without quick is one down, decide, an idle frame, two downs, then decide for the
// skill and decide for the target.
void BattleSceneTest::UseSkill(int skillId, bool quick)
{
    for (int i = 0; i < (quick ? 2 : 1); ++i)
        Step(0, kDown);
    Step(kDecide);
    Step();
    for (int i = 0; i < skillId; ++i)
        Step(0, kDown);
    Step(kDecide);
    Step(kDecide);
}

std::vector<int> BattleSceneTest::TakeSounds()
{
    std::vector<int> taken;
    // The swap empties the record, so the next call returns only sounds played after this one.
    taken.swap(sounds);
    return taken;
}

} // namespace battle_scene_test
