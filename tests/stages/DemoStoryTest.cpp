// The demo game's whole database loads: start event, world map and every stage it names, each
// fitted to the tables without losing anything, and saving them again gives the same bytes.
#include "data/Database.h"
#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/EventEffects.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SaveFiles.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "tests/data/RecordBytes.h"
#include "tests/support/DemoGameFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Starts each test with the demo game written to the test folder and its database, friend
// templates, world map and start event loaded into the globals. No stage is loaded yet; each test
// loads those it needs.
class DemoStoryTest : public record_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The base class must be set up first, since it provides the folder that the demo game is
        // written to and then loaded from.
        ASSERT_TRUE(test_support::WriteDemoGame(folder_.Path()));
        std::string failed;
        ASSERT_EQ(LoadDatabase(&failed), 1) << failed;
        ASSERT_EQ(LoadFriendTemplatesFile(), 1);
        CurrentStage.SetDefaults();
        ASSERT_EQ(GameWorldMap.LoadFromFile(kWorldMapPath, 1), 1);
        ASSERT_EQ(StartEvent.LoadFromFile(kStartEventPath, 1), 1);
    }
    void TearDown() override
    {
        FriendTemplates.clear();
        GameWorldMap.SetDefaults();
        StartEvent.Reset();
        CurrentStage.SetDefaults();
        CurrentProgress = GameProgress();
        // Last, after the globals filled by this class have been emptied.
        DatabaseTest::TearDown();
    }
};

TEST_F(DemoStoryTest, EveryStageOfTheWorldMapLoadsWithItsStory)
{
    int stages = 0;
    for (const WorldMapPoint& point : GameWorldMap.points)
        for (const WorldMapStage& entry : point.stages) {
            // A point can list entries of other kinds, which name no stage to load here.
            if (entry.kind != kWorldStage)
                continue;
            ASSERT_EQ(LoadCurrentStage(entry.stageFile.c_str()), 1) << entry.stageFile;
            ++stages;
            EXPECT_GE(CurrentStage.positionGroups.size(), 2u);
            EXPECT_FALSE(CurrentStage.enemyPlacements.empty());
            for (const EnemyPlacement& placement : CurrentStage.enemyPlacements) {
                EXPECT_GE(placement.x, 0);
                EXPECT_GE(placement.enemyId, 1);
            }
            // At least one event must be able to clear the stage. Only the first page of each
            // event is searched.
            bool clears = false;
            for (const Event& event : CurrentStage.events)
                for (const EventAct& act : event.pages[0].acts)
                    clears = clears || act.code == kEventStageClear;
            EXPECT_TRUE(clears) << entry.stageFile;
            EXPECT_FALSE(CurrentStage.victoryConditions.empty());
        }
    // Also makes sure that the loops ran at all: with an empty world map the checks inside them
    // would pass unseen.
    EXPECT_EQ(stages, 2);
    // Nothing was reported while loading, so no record had to be altered to fit the tables.
    EXPECT_EQ(ReportLines(), 0) << ReportText();
}

TEST_F(DemoStoryTest, OutskirtsKeepTheirEnemyGroupSwitchPartyChangeAndGoods)
{
    ASSERT_EQ(LoadCurrentStage("data\\stg\\Stage01.stg"), 1);
    EXPECT_EQ(CurrentStage.name, platform::Sjis("砦の外れ"));
    EXPECT_EQ(CurrentStage.width, 16);
    // Rows are stored 32 cells apart although the map is 16 wide, so a cell's index follows from
    // the stride and not from the width.
    EXPECT_EQ(CurrentStage.rowStride, 32);
    const Event& reinforcement = CurrentStage.events[1];
    EXPECT_EQ(reinforcement.pages[0].turn, 3);
    EXPECT_EQ(reinforcement.pages[0].acts[1].code, kEventEnemyGroup);
    EXPECT_EQ(reinforcement.pages[0].acts[1].m_nValParam, (Vector<int32_t>{1, 1}));
    const Vector<EventAct>& tower = CurrentStage.events[2].pages[0].acts;
    EXPECT_EQ(CurrentStage.events[2].pages[0].positionGroup, 1);
    EXPECT_EQ(tower[1].m_nValParam, (Vector<int32_t>{2, 1}));
    EXPECT_EQ(tower[2].itemRefs.size(), 3u);
    EXPECT_EQ(CurrentStage.enemyPlacements[2].aiActions[1].positionGroup, 1);
}

TEST_F(DemoStoryTest, SavingTheLoadedStoryGivesTheSameFiles)
{
    EXPECT_EQ(record_test::SavedFile(StartEvent), folder_.ReadFile("data/database/StartEvent.dat"));
    EXPECT_EQ(record_test::SavedFile(GameWorldMap), folder_.ReadFile("data/database/WorldMap.dat"));
    for (const char* stage : {"Stage01", "Stage02"}) {
        ASSERT_EQ(LoadCurrentStage((std::string("data\\stg\\") + stage + ".stg").c_str()), 1);
        // Loading asks for the .stg name, while the bytes to compare with are in the .stg_000 file
        // that the demo game provides.
        EXPECT_EQ(record_test::SavedFile(CurrentStage), folder_.ReadFile(std::string("data/stg/") + stage + ".stg_000")) << stage;
    }
}

TEST_F(DemoStoryTest, NewGameFromTheStartEventSavesAndLoads)
{
    CurrentProgress = GameProgress();
    CurrentProgress.scoutPoints = 1;
    // One place for each item of the loaded table, so that the start event can hand out any of
    // them.
    CurrentProgress.inventory.resize(ItemTable.size());
    CurrentProgress.worldMapX = GameWorldMap.startX;
    CurrentProgress.worldMapY = GameWorldMap.startY;
    FriendUnit empty;
    // Class 0 marks a free slot, so the party is empty and the single unit counted below comes
    // from the start event.
    empty.classId = 0;
    PartyList.assign(kPartySlotCount, empty);
    CurrentProgress.StockCompanionShop();
    RunStartEvent();
    ASSERT_EQ(CountOccupiedUnits(PartyList), 1);
    EXPECT_EQ(PartyList[0].name, platform::Sjis("セラ"));
    EXPECT_EQ(PartyList[0].leader, 1);
    EXPECT_EQ(CurrentProgress.money, 300);
    EXPECT_EQ(CurrentProgress.GetItemCount(1), 3);
    EXPECT_EQ(CurrentProgress.variables[1], 1);

    platform::CreateGameFolder("user_data");
    platform::GameFolder().Invalidate();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string saved = folder_.ReadFile("user_data/SaveData01.dat");
    // Wiped before loading, so that the 300 money can only come from the file.
    CurrentProgress = GameProgress();
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_EQ(CurrentProgress.money, 300);
    // Saving what was just loaded must give the same bytes, which shows that the round trip loses
    // nothing the file holds.
    ASSERT_EQ(SaveGame(0), 1);
    EXPECT_EQ(folder_.ReadFile("user_data/SaveData01.dat"), saved);
    PartyList.assign(kPartySlotCount, FriendUnit());
}

} // namespace
