// Golden frames of one scripted battle of the demo game, in the indexed, the 32-bit DirectDraw and
// the Direct3D display modes: the command menu, the attack's preview, the effect while its colours
// cycle, the three-digit damage popup and the level-up page. Also: a battle on every land of the
// demo runs to its end without a box.
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/UnitRandom.h"
#include "game/SceneFactory.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/input/KeyTable.h"
#include "tests/support/FakeBattleHost.h"
#include "tests/support/GoldenFrames.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace battle_scene_test {
namespace {

constexpr int kDecideKey = 'Z';

// The demo game's apprentice swordsman against one of its raiders, strong enough that one blow
// fells the raider with three digits and the experience lifts the swordsman a level.
class ScriptedBattle {
public:
    explicit ScriptedBattle(golden::SceneRun& run, int land = 0) : run_(run)
    {
        ally_.classId = 1;
        ally_.level = 1;
        ally_.randomName = ally_.randomGrowth = ally_.randomSkills = 0;
        ally_.Regenerate();
        ally_.name = platform::Sjis("セラ");
        ally_.ex = 95;
        ally_.stats[kStatAttack].base = ally_.stats[kStatAttack].current = 150;
        enemy_.name = platform::Sjis("とうぞく");
        enemy_.classId = 5;
        enemy_.level = 8;
        enemy_.maxLevel = 20;
        enemy_.enemySide = 1;
        const int stats[kStatCount] = {130, 0, 20, 5, 5, 5, 5, 5, 6};
        for (int k = 0; k < kStatCount; ++k)
            enemy_.stats[k].base = enemy_.stats[k].current = stats[k];
        enemy_.skillSlots.resize(SkillTable.size());
        CurrentStage.experiencePercent = 100;
        CurrentStage.replayExperiencePercent = 50;

        const int stageSheets[] = {2, 5, 6, 7};
        EXPECT_TRUE(gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), stageSheets, 4));
        host_ = test_support::InstallFakeBattleHost();
        host_->request = {&ally_, &enemy_, land};
        gSceneManager.SetFactory(MakeScene);
        ResetBattleColourCountersForTesting();
        run_.EnterScene(kSceneBattle);
    }

    [[nodiscard]] BattleScene* Battle() const
    {
        return dynamic_cast<BattleScene*>(gSceneManager.SceneOf(kSceneBattle));
    }

    // Frames until the battle stands in state; the last frame presented.
    platform::XrgbFrame RunUntil(int state, int maxFrames = 3000)
    {
        platform::XrgbFrame frame = run_.RunFrames(1);
        for (int i = 0; i < maxFrames && (Battle() == nullptr || Battle()->state != state); ++i)
            frame = run_.RunFrames(1);
        EXPECT_TRUE(Battle() != nullptr && Battle()->state == state) << "waiting for state " << state;
        return frame;
    }

    // One frame with the decide key held, then one with it released.
    platform::XrgbFrame Decide()
    {
        platform::SetKeyHeld(kDecideKey, true);
        run_.RunFrames(1);
        platform::SetKeyHeld(kDecideKey, false);
        return run_.RunFrames(1);
    }

    FriendUnit ally_;
    EnemyUnit enemy_;

private:
    golden::SceneRun& run_;
    test_support::FakeBattleHost* host_ = nullptr;
    ScopedUnitRandomSource draws_{[] { return 0; }}; // every roll succeeds, the spread at its lowest
};

// Every colour of the palette's cycling ranges as the frame shows it.
std::set<std::uint32_t> CyclingColours()
{
    std::set<std::uint32_t> colours;
    for (int i = battle_screen::kColourRangeFirst; i <= battle_screen::kColourRangeLast; ++i) {
        const platform::PaletteEntry& e = gfx::BasePalette[static_cast<std::size_t>(i)];
        colours.insert((std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue);
    }
    return colours;
}

class BattleGolden : public ::testing::TestWithParam<golden::DisplayMode> {};

TEST_P(BattleGolden, OneScriptedBattleFromTheMenuToTheLevelUp)
{
    golden::SceneRun run(GetParam());
    ASSERT_TRUE(run.Start());
    ScriptedBattle battle(run);
    const std::string mode = GetParam().name;

    golden::ExpectMatchesGolden("battle-commands-" + mode, battle.RunUntil(kBattleCommandMenu));
    battle.Decide(); // こうげき
    golden::ExpectMatchesGolden("battle-preview-" + mode, battle.RunUntil(kBattleAttackTarget));
    battle.Decide();
    ASSERT_EQ(battle.Battle()->state, kBattleActionAnimation);
    // The effect's second frame, after the pose, in two successive steps of the cycling.
    run.RunFrames(26);
    const platform::XrgbFrame before = run.RunFrames(1);
    const platform::XrgbFrame after = run.RunFrames(3);
    golden::ExpectMatchesGolden("battle-effect-" + mode, after);
    const std::set<std::uint32_t> cycling = CyclingColours();
    int differing = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const std::uint32_t a = before.At(x, y) & 0xFFFFFFu;
            const std::uint32_t b = after.At(x, y) & 0xFFFFFFu;
            if (a == b)
                continue;
            ++differing;
            ASSERT_TRUE(cycling.count(a) != 0 && cycling.count(b) != 0)
                << "pixel (" << x << ", " << y << ") changed outside the cycling ranges";
        }
    EXPECT_GT(differing, 0);

    battle.RunUntil(kBattleDamagePopups);
    golden::ExpectMatchesGolden("battle-popup-" + mode, run.RunFrames(30));
    EXPECT_GE(battle.Battle()->Popup(kEnemyUnit).value, 100);

    battle.RunUntil(kBattleResults);
    ASSERT_EQ(battle.Battle()->ResultPages().size(), 3u);
    battle.Decide();
    battle.Decide();
    golden::ExpectMatchesGolden("battle-levelup-" + mode, run.RunFrames(1));
    EXPECT_EQ(battle.Battle()->PageIndex(), 2);
}

const golden::DisplayMode kBattleModes[] = {golden::kDisplayModes[0], golden::kDisplayModes[3],
                                            golden::kDisplayModes[7]};

INSTANTIATE_TEST_SUITE_P(Modes, BattleGolden, ::testing::ValuesIn(kBattleModes), golden::ModeName);

TEST(DemoBattles, ABattleOnEveryLandOfTheDemoRunsToItsEndWithoutABox)
{
    golden::SceneRun run(golden::kDisplayModes[4]);
    ASSERT_TRUE(run.Start());
    const int lands = static_cast<int>(LandTable.size());
    ASSERT_GT(lands, 1);
    for (int land = 0; land < lands; ++land) {
        SCOPED_TRACE(land);
        test_support::RecordingMessageBoxes boxes;
        gSceneManager.DeleteScenes();
        gSceneManager.current = gSceneManager.next = gSceneManager.previous = gSceneManager.keep = 0;
        ScriptedBattle battle(run, land);
        bool back = false;
        for (int frame = 0; frame < 20000 && !back; ++frame) {
            BattleScene* scene = battle.Battle();
            const bool waits =
                scene != nullptr && (scene->state == kBattleCommandMenu || scene->state == kBattleAttackTarget ||
                                     scene->state == kBattleResults);
            platform::SetKeyHeld(kDecideKey, waits && frame % 2 == 0);
            run.RunFrames(1);
            back = gSceneManager.current == kSceneStage;
        }
        platform::SetKeyHeld(kDecideKey, false);
        EXPECT_TRUE(back);
        EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].text;
        EXPECT_FALSE(platform::CloseWasRequested()) << run.Folder().ReadFile("Report_Game.txt");
        EXPECT_EQ(battle.enemy_.defeated, 2);
    }
}

} // namespace
} // namespace battle_scene_test
