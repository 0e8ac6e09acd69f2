// The intermission run frame by frame: the menu the system data makes, the way out to the world
// map, the status grid and the skill order, equipment, the leader, hiring and reviving at the
// price shown, releasing, the inventory order, saving (and a save that fails), the difficulty and
// the quit question.
#include "tests/between-stages/BetweenFixture.h"

#include "base/ProcessFlags.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "game/IntermissionScene.h"
#include "game/SceneManager.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/messages/MessageQueue.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <sys/resource.h>

namespace between_test {
namespace {

using platform::Sjis;

// Adds skills, price rates and a party of two to the base fixture, then plays the scene by key
// presses. State 1 is the menu; inside an entry, subState tells the grid or list (1) from the
// steps behind it (2 and 3).
class IntermissionSceneTest : public BetweenStagesTest {
protected:
    void SetUp() override
    {
        // The base goes first: it empties the party and builds the class that the two units below
        // belong to.
        BetweenStagesTest::SetUp();
        SkillTable.clear();
        SkillTable.resize(4);
        const char* names[] = {"", "きりつけ", "まもり", "いやし"};
        for (int i = 0; i < 4; ++i) {
            SkillTable[i].id = i;
            SkillTable[i].name = Sjis(names[i]);
        }
        // Prices are the base plus the rate times the level: hiring at level 2 costs 100 + 2 x 50
        // = 200, reviving at level 2 costs 200 + 2 x 20 = 240, and releasing at level 1 pays 10 +
        // 5 = 15.
        GameSystem.hireBase = 100;
        GameSystem.hirePerLevel = 50;
        GameSystem.reviveBase = 200;
        GameSystem.revivePerLevel = 20;
        GameSystem.releaseBase = 10;
        GameSystem.releasePerLevel = 5;
        PutInParty(0, "セラ", 1);
        PutInParty(1, "トビ", 0);
    }
    void TearDown() override
    {
        // The scene is destroyed while the tables it ran on are still filled.
        scene.reset();
        SkillTable.clear();
        BetweenStagesTest::TearDown();
    }

    // A new scene faded in and standing in the menu.
    void Enter()
    {
        scene = std::make_unique<IntermissionScene>();
        ASSERT_TRUE(RunUntilState(*scene, 1));
        // Drops whatever the fade-in played, so a test sees only the sounds of its own keys.
        TakeSounds();
    }
    void Frame(std::uint16_t dirs = 0, std::uint16_t buttons = 0)
    {
        Step(dirs, buttons, [&] { scene->Run(); });
    }
    // Down the menu to the entry, then decide on it.
    void Open(int entry)
    {
        // At most EntryCount() steps are taken, so an entry the menu lacks ends the loop instead
        // of hanging it. A cursor already on the entry takes no step.
        for (int i = 0; i < scene->EntryCount() && scene->EntryAt(MenuCursorStack.current->row) != entry; ++i)
            Frame(kDown);
        Frame(0, kDecide);
        TakeSounds();
    }
    // Grid steps (right, then down) until the cursor stands on the cell.
    void GoToCell(int col, int row)
    {
        // Only right and down are pressed, so reaching a cell further left or up relies on the
        // grid wrapping: from column 1 to column 0 goes through the last column.
        while (MenuCursorStack.current->col != col)
            Frame(kRight);
        while (MenuCursorStack.current->row != row)
            Frame(kDown);
        TakeSounds();
    }
    [[nodiscard]] std::string Name(int slot) const { return PartyList[slot].name; }

    std::unique_ptr<IntermissionScene> scene;
    test_support::RecordingMessageBoxes boxes;
};

TEST_F(IntermissionSceneTest, TheMenuOffersTheEntriesTheSystemDataEnables)
{
    struct Case {
        const char* what;
        std::vector<int> flags;
        std::vector<int> entries;
    };
    // The flag at index i switches entry i. In the third case the status is hidden because entries
    // 1 and 2 remain, while the all-off and the empty list fall back to entry 0, so there is still
    // something to stand on.
    const Case cases[] = {
        {"all twelve", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"two off", {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 5, 6, 7, 8, 9, 10, 11}},
        {"a short list counts the missing ones as off", {0, 1, 1}, {1, 2}},
        {"none: the status alone", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0}},
        {"an empty list", {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSystem.intermissionMenu.clear();
        for (int flag : c.flags)
            GameSystem.intermissionMenu.push_back(IntEntry(flag));
        // A new scene for each case, so that the menu is built from the flags just set.
        Enter();
        std::vector<int> entries;
        for (int i = 0; i < scene->EntryCount(); ++i)
            entries.push_back(scene->EntryAt(i));
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(IntermissionSceneTest, CancelInTheMenuLeavesForTheWorldMap)
{
    Enter();
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeCancel});
    // An idle frame passes before the exit is checked. The world map is then queued in next, and
    // current is compared only once the state has reached -1.
    Frame();
    EXPECT_EQ(scene->state, scene->ExitState());
    EXPECT_EQ(gSceneManager.next.load(), kSceneWorldMap);
    ASSERT_TRUE(RunUntilState(*scene, -1));
    EXPECT_EQ(gSceneManager.current.load(), kSceneWorldMap);
    EXPECT_EQ(gSceneManager.previous.load(), kSceneIntermission);
}

TEST_F(IntermissionSceneTest, HireAndReviveWithNobodyToChooseAreRefused)
{
    Enter();
    // Both lists are empty in the fresh progress. Open discards the sound of the first refusal, so
    // a second decide on the same entry is needed to hear the error.
    for (int entry : {kEntryHire, kEntryRevive}) {
        Open(entry);
        EXPECT_EQ(scene->state, 1) << entry;
        Frame(0, kDecide);
        EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError}) << entry;
    }
}

TEST_F(IntermissionSceneTest, StatusSwapsCellsAndReordersTheSkills)
{
    // These go to the unit in slot 1, which the swap below moves to slot 0; the skill checks
    // further down therefore look at slot 0.
    PartyList[1].skillSlots = {SkillSlot(1), SkillSlot(2), SkillSlot(3)};
    Enter();
    Open(kEntryStatus);
    // The first decide marks a cell and the second one, on another cell, exchanges the two.
    Frame(0, kDecide); // the first cell, (0, 0)
    Frame(kRight);
    Frame(0, kDecide);
    EXPECT_EQ(Name(0), Sjis("トビ"));
    EXPECT_EQ(Name(1), Sjis("セラ"));
    EXPECT_EQ(PartyList[1].leader, 1) << "the unit moves whole";

    // With an empty cell the unit moves there.
    Frame(0, kDecide);
    Frame(kDown);
    Frame(0, kDecide);
    // A classId of 0 marks a slot as empty. The grid is 8 cells wide, so column 1 of row 1 is slot
    // 1 x 8 + 1 = 9.
    EXPECT_EQ(PartyList[1].classId, 0);
    EXPECT_EQ(Name(9), Sjis("セラ"));
    EXPECT_EQ(std::make_pair(MenuCursorStack.current->col, MenuCursorStack.current->row), std::make_pair(1, 1));

    // The same empty cell twice is refused; the same unit twice opens its skills.
    Frame(kUp);
    // The cursor is back on (1, 0), which the move has just emptied. The refusal also drops the
    // mark: otherwise the next decide on (0, 0) would exchange cells instead of starting a new
    // choice.
    TakeSounds();
    Frame(0, kDecide);
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeError}));
    EXPECT_EQ(scene->subState, 1);
    GoToCell(0, 0);
    Frame(0, kDecide);
    Frame(0, kDecide);
    ASSERT_EQ(scene->subState, 3);
    // The skill list works like the grid: mark row 0, go down to row 2, decide. The ids 1 and 3
    // change places and the list stays open.
    Frame(0, kDecide);
    Frame(kDown);
    Frame(kDown);
    Frame(0, kDecide);
    EXPECT_EQ(PartyList[0].skillSlots[0].skillId, 3);
    EXPECT_EQ(PartyList[0].skillSlots[2].skillId, 1);
    EXPECT_EQ(scene->subState, 3);

    TakeSounds();
    Frame(0, kCancel);
    EXPECT_EQ(scene->subState, 1) << "back on the grid";
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeCancel, kSeCancel}));
    EXPECT_EQ(scene->state, 1);
    // Leaving has to pop the cursors of the skill list and the grid, so that only the menu's own
    // is left.
    EXPECT_EQ(MenuCursorStack.Depth(), 1);
    EXPECT_EQ(MenuCursorStack.current->row, 0) << "the menu keeps its row";
}

TEST_F(IntermissionSceneTest, EquippingAndUnequippingMoveItemsBetweenTheUnitAndTheInventory)
{
    CurrentProgress.AddItem(kSword, 1);
    CurrentProgress.AddItem(kShield, 1);
    FriendUnit& sera = PartyList[0];
    Enter();
    Open(kEntryEquip);
    Frame(kRight);
    Frame(kRight);
    TakeSounds();
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError}) << "an empty cell";
    GoToCell(0, 0);
    Frame(0, kDecide);
    ASSERT_EQ(scene->subState, 2);

    // The first decide opens the list of fitting items for the slot, the second takes its first
    // row. With the decide that chose the unit, this makes the three sounds expected below.
    Frame(0, kDecide); // the weapon: the sword and "そうびをはずす"
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeDecide, kSeEquip}));
    EXPECT_EQ(sera.equipment[0].itemId, kSword);
    EXPECT_EQ(CurrentProgress.GetItemCount(kSword), 0);
    EXPECT_EQ(scene->subState, 2);

    // The third button takes the item off straight from the slot, without the list, and sounds
    // like a decide, not like equipping.
    Frame(0, kThird);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeDecide});
    EXPECT_EQ(sera.equipment[0].itemId, 0);
    EXPECT_EQ(CurrentProgress.GetItemCount(kSword), 1);

    // The sword is back in the inventory but does not fit here, so the first row is the shield.
    Frame(kDown); // the other slot
    Frame(0, kDecide);
    Frame(0, kDecide);
    EXPECT_EQ(sera.equipment[1].itemId, kShield);
    EXPECT_EQ(CurrentProgress.GetItemCount(kShield), 0);
    Frame(0, kDecide); // now only "そうびをはずす" fits
    Frame(0, kDecide);
    EXPECT_EQ(sera.equipment[1].itemId, 0);
    EXPECT_EQ(CurrentProgress.GetItemCount(kShield), 1);

    TakeSounds();
    // One cancel leads from the slots to the grid, the next from the grid to the menu.
    Frame(0, kCancel);
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeCancel, kSeCancel}));
    EXPECT_EQ(scene->state, 1);
}

TEST_F(IntermissionSceneTest, TheLeaderIsTheUnitChosenOnTheGrid)
{
    Enter();
    Open(kEntryLeader);
    Frame(kRight);
    Frame(kRight);
    TakeSounds();
    // One press gives two sounds: the grid accepts the cell, then the leader entry refuses it
    // because it is empty.
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeError})) << "an empty cell";
    // One step back from column 2 stands on slot 1. The choice clears the old leader's flag as
    // well as setting the new one, and returns to the menu without a cancel.
    Frame(kLeft);
    Frame(0, kDecide);
    EXPECT_EQ(PartyList[0].leader, 0);
    EXPECT_EQ(PartyList[1].leader, 1);
    EXPECT_EQ(scene->state, 1);
}

TEST_F(IntermissionSceneTest, HiringAndRevivingChargeThePriceShownBeforeTheAction)
{
    struct Case {
        const char* what;
        int entry;
        int level;
        int staysOnOffer;
        int money;
        bool fullParty;
        int sound;
        int moneyAfter;
        std::size_t listAfter;
    };
    // The level 2 hire costs 200, so 200 leaves 0 and 199 is refused. The level 3 offer costs 250
    // and leaves 750; charging after the renewal to level 1 would cost 150 and leave 850. The
    // revival costs 240 of the 300.
    const Case cases[] = {
        {"hire with exactly the price", kEntryHire, 2, 0, 200, false, kSeClear, 0, 0},
        {"hire without enough money", kEntryHire, 2, 0, 199, false, kSeError, 199, 1},
        {"hire into a full party", kEntryHire, 2, 0, 5000, true, kSeError, 5000, 1},
        {"an offer that stays is renewed, at the price it showed", kEntryHire, 3, 1, 1000, false, kSeClear, 750, 1},
        {"revive", kEntryRevive, 2, 0, 300, false, kSeClear, 60, 0},
    };
    FriendTemplates.resize(2);
    // The party slot only serves to build the unit; the loop below empties or refills it before
    // the scene runs.
    FriendTemplates[1] = PutInParty(2, "やといへい", 0); // the template of the offer: level 1
    FriendTemplates[1].id = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The party is rebuilt for each case, because a successful hire leaves its unit in slot 1.
        PutInParty(0, "セラ", 1);
        for (int slot = 1; slot < kPartySlotCount; ++slot)
            if (c.fullParty)
                PutInParty(slot, "なかま", 0);
            else
                PartyList[slot].classId = 0;
        FriendUnit candidate = FriendTemplates[1];
        candidate.name = Sjis("こうほ");
        candidate.SetLevel(c.level);
        candidate.staysOnOffer = c.staysOnOffer;
        candidate.defeated = c.entry == kEntryRevive ? 2 : 0; // the fallen come back standing
        // Refers to the list inside CurrentProgress, so the checks after the action see what the
        // scene did to it.
        Vector<FriendUnit>& list = c.entry == kEntryHire ? CurrentProgress.companionShop : CurrentProgress.fallenList;
        CurrentProgress.companionShop.clear();
        CurrentProgress.fallenList.clear();
        list.push_back(candidate);
        CurrentProgress.money = c.money;

        Enter();
        Open(c.entry);
        Frame(0, kDecide);
        ASSERT_EQ(scene->subState, 2);
        // The first decide picked the candidate; one step down is the row that carries the action
        // out.
        Frame(kDown);
        TakeSounds();
        Frame(0, kDecide);
        EXPECT_EQ(TakeSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(CurrentProgress.money, c.moneyAfter);
        EXPECT_EQ(list.size(), c.listAfter);
        // A refused case ends here, since nobody joined and the question's outcome is covered by
        // the sound, the money and the list.
        if (c.sound != kSeClear)
            continue;
        EXPECT_EQ(PartyList[1].name, Sjis("こうほ"));
        EXPECT_EQ(PartyList[1].defeated, 0);
        EXPECT_EQ(scene->subState, 1);
        // A renewed offer stays in the list at its template's level 1, not at the 3 it was hired
        // with. An offer that went leaves the list empty, so another decide is refused.
        if (c.listAfter == 1) {
            EXPECT_EQ(list[0].level, 1) << "renewed from its template";
        } else {
            Frame(0, kDecide);
            EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError}) << "nobody left to choose";
        }
    }
}

TEST_F(IntermissionSceneTest, ReleasingPaysTheValueAndReturnsTheEquipmentButNeverTakesTheLeader)
{
    struct Case {
        const char* what;
        int slot;
        int noRelease;
        int money;
        int sound;
        int moneyAfter;
    };
    // A level 1 unit is worth 15: 100 becomes 115, while 999990 + 15 = 1000005 is cut to 999999.
    const Case cases[] = {
        {"a companion", 1, 0, 100, kSeClear, 115},
        {"the money limit", 1, 0, 999990, kSeClear, 999999},
        {"the leader stays", 0, 0, 100, kSeError, 100},
        {"a unit that may not leave", 1, 1, 100, kSeError, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutInParty(0, "セラ", 1);
        FriendUnit& unit = PutInParty(1, "トビ", 0);
        unit.noRelease = c.noRelease;
        // Emptied for each case, because a release puts the sword back and a leftover one would
        // spoil the count.
        CurrentProgress.inventory.assign(kItemCount, ItemSlot());
        CurrentProgress.AddItem(kSword, 1);
        ASSERT_EQ(PartyList[c.slot].Equip(0, ItemSlot(kSword, 1)), 1);
        CurrentProgress.money = c.money;

        Enter();
        Open(kEntryRelease);
        GoToCell(c.slot, 0);
        Frame(0, kDecide);
        // The leader and the unit that may not leave get this far too; they are refused only when
        // the question is answered with yes.
        ASSERT_EQ(scene->subState, 2);
        EXPECT_EQ(MenuCursorStack.current->row, 1) << "the question opens on もどる";
        Frame(kUp);
        TakeSounds();
        Frame(0, kDecide);
        EXPECT_EQ(TakeSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(CurrentProgress.money, c.moneyAfter);
        const bool released = c.sound == kSeClear;
        EXPECT_EQ(PartyList[c.slot].classId, released ? 0 : 1);
        EXPECT_EQ(CurrentProgress.GetItemCount(kSword), released ? 1 : 0);
    }
}

TEST_F(IntermissionSceneTest, TheInventoryRowsChangePlaces)
{
    CurrentProgress.inventory[0] = ItemSlot(kHerb, 3);
    CurrentProgress.inventory[1] = ItemSlot(kSword, 1);
    Enter();
    Open(kEntryItems);
    // Decide marks row 0 and then exchanges it with row 1. The whole slot moves, so the count of 3
    // goes along with the herb.
    Frame(0, kDecide);
    Frame(kDown);
    Frame(0, kDecide);
    EXPECT_EQ(CurrentProgress.inventory[0].itemId, kSword);
    EXPECT_EQ(CurrentProgress.inventory[1].itemId, kHerb);
    EXPECT_EQ(CurrentProgress.inventory[1].count, 3);
    EXPECT_EQ(MenuCursorStack.current->row, 1);
}

TEST_F(IntermissionSceneTest, SavingIntoSlotOneWritesAFileThatLoadsBackToTheSameBytes)
{
    CurrentProgress.money = 1234;
    CurrentProgress.lastSaveSlot = 2;
    CurrentProgress.AddItem(kHerb, 3);
    Enter();
    Open(kEntrySave);
    Frame();
    EXPECT_EQ(MenuCursorStack.current->row, 2) << "opens on the last slot saved";
    Frame(kUp);
    Frame(kUp);
    Frame(0, kDecide);
    EXPECT_EQ(MenuCursorStack.current->row, 1) << "the question opens on もどる";
    Frame(kUp);
    TakeSounds();
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeClear});
    EXPECT_EQ(CurrentProgress.lastSaveSlot, 0);
    EXPECT_EQ(SaveSlotList[0].usedFlag, 1);
    EXPECT_EQ(SaveSlotList[0].money, 1234);
    EXPECT_EQ(scene->subState, 1);
    // The folder is listed in full, so a temporary file left behind by the save would fail the
    // test.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(game.folder.Path() / "user_data"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"SaveData01.dat"});
    const std::string saved = game.folder.ReadFile("user_data/SaveData01.dat");

    // Progress and party are wiped first, so the values checked below can only come from the file.
    // Saving again then shows through the bytes whether a stored value came back changed.
    CurrentProgress = GameProgress();
    PartyList.assign(kPartySlotCount, FriendUnit());
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_EQ(CurrentProgress.money, 1234);
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 3);
    EXPECT_EQ(PartyList[1].name, Sjis("トビ"));
    ASSERT_EQ(SaveGame(0), 1);
    EXPECT_EQ(game.folder.ReadFile("user_data/SaveData01.dat"), saved);
}

TEST_F(IntermissionSceneTest, ASaveThatFailsSaysSoAndKeepsTheOldFile)
{
    CurrentProgress.money = 600;
    // A good save with 600 comes first; the 7 set afterwards exists only in memory and must reach
    // neither the file nor the slot list.
    ASSERT_EQ(SaveGame(0), 1);
    const std::string old = game.folder.ReadFile("user_data/SaveData01.dat");
    CurrentProgress.money = 7;
    Enter();
    Open(kEntrySave);
    Frame(0, kDecide);
    Frame(kUp);
    TakeSounds();

    // The file system refuses every byte beyond the first 1000: the write fails part-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // With the signal ignored, a write past the limit returns an error instead of ending the
    // process. Only the soft limit is lowered, so it can be raised again without privileges.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    tiny.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Frame(0, kDecide);
    // Restored before any check, because the limit holds for the whole process and would hit other
    // files written later.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError});
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("SaveData01.dat"), std::string::npos) << boxes.Boxes()[0].text;
    EXPECT_EQ(game.folder.ReadFile("user_data/SaveData01.dat"), old);
    EXPECT_EQ(SaveSlotList[0].money, 600);
    EXPECT_EQ(scene->subState, 1);
}

TEST(NextDifficulty, StepsByOneOrTenAndWrapsAtTheEnds)
{
    struct Case {
        int from;
        std::uint16_t key;
        int to;
    };
    // With a maximum of 5, a step of ten stops at the end first: 3 + 10 gives 5, and only from 5
    // does right wrap to 0. Up wins when up and down are pressed together, and no key changes
    // nothing.
    const Case cases[] = {
        {3, kUp, 4},    {5, kUp, 0},   {0, kDown, 5}, {3, kDown, 2}, {3, kRight, 5},
        {5, kRight, 0}, {3, kLeft, 0}, {0, kLeft, 5}, {2, 0, 2},     {0, kUp | kDown, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextDifficulty(c.from, c.key, 5), c.to) << c.from << " key " << c.key;
    EXPECT_EQ(NextDifficulty(20, kLeft, 30), 10);
    EXPECT_EQ(NextDifficulty(0, kUp, 0), 0) << "a game with one difficulty";
}

TEST_F(IntermissionSceneTest, TheDifficultyStaysOnDecideAndGoesBackOnCancel)
{
    CurrentProgress.difficulty = 3;
    Enter();
    Open(kEntryDifficulty);
    // Each key acts on the progress at once: 3 goes to 4, right stops at 5, and up wraps to 0.
    Frame(kUp);
    Frame(kRight);
    EXPECT_EQ(CurrentProgress.difficulty, 5);
    Frame(kUp);
    EXPECT_EQ(CurrentProgress.difficulty, 0);
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 1);
    EXPECT_EQ(CurrentProgress.difficulty, 0);

    // The second visit starts from the 0 kept by the decide, so down wraps to 5 and then gives 4.
    // Cancel returns to that 0, not to the 3 the test began with.
    Open(kEntryDifficulty);
    Frame(kDown);
    Frame(kDown);
    EXPECT_EQ(CurrentProgress.difficulty, 4);
    TakeSounds();
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeCancel});
    EXPECT_EQ(CurrentProgress.difficulty, 0) << "the value on entry";
}

TEST_F(IntermissionSceneTest, TheQuitQuestionOpensOnNo)
{
    Enter();
    Open(kEntryQuit);
    Frame();
    EXPECT_EQ(MenuCursorStack.current->row, 1);
    EXPECT_EQ(MenuCursorStack.current->x, 240);
    EXPECT_EQ(MenuCursorStack.current->y, 240);
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 1) << "no: back to the menu";
    EXPECT_EQ(scene->EntryAt(MenuCursorStack.current->row), kEntryQuit);
}

TEST_F(IntermissionSceneTest, YesToTheQuitQuestionClosesTheWindow)
{
    platform::MessageQueue window;
    window.BindToCurrentThread();
    // The scene's close request goes to this local queue. The old handle is put back before the
    // checks, since a failed ASSERT would leave the test with MainHwnd pointing at a destroyed
    // queue.
    const platform::WindowHandle before = MainHwnd.exchange(&window);
    Enter();
    Open(kEntryQuit);
    Frame(kUp);
    TakeSounds();
    Frame(0, kDecide);
    MainHwnd = before;
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeDecide});
    platform::WindowMessage message;
    // The request is only a message waiting in the queue, so it is read from there; nothing is
    // actually closed.
    ASSERT_TRUE(window.Peek(message));
    EXPECT_EQ(message.message, platform::WM_CLOSE);
}

} // namespace
} // namespace between_test
