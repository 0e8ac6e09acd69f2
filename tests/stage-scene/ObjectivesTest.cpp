// The objectives view: rows built from the three condition lists, empty rows passed over, the
// cursor put on a condition's target on the map (the enemy found by its placement), the return to
// the menu that opened it.
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/StageMap.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

namespace stage_test {
namespace {

PositionSpec Spec(int kind, int placement, int x = 0, int y = 0)
{
    PositionSpec spec;
    spec.kind = kind;
    spec.placementIndex = placement;
    spec.x = x;
    spec.y = y;
    return spec;
}

class ObjectivesTest : public StageSceneTest {
protected:
    // The objectives view opened from the map menu of the first player turn.
    void OpenFromMapMenu()
    {
        MakeScene();
        ASSERT_TRUE(RunUntilState(kStageDeployMenu));
        DeployHeroAndStart();
        Step();
        Move(kRight);
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageMapMenu);
        Move(kDown);
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageMapObjectives);
        Step();
    }
};

TEST_F(ObjectivesTest, RowsFollowTheThreeListsAndEmptyRowsArePassedOver)
{
    OpenFromMapMenu();
    EXPECT_EQ(scene->noConditions, 0);
    EXPECT_EQ(scene->objectiveRows[1], &CurrentStage.victoryConditions[0]);
    EXPECT_EQ(scene->objectiveRows[7], &CurrentStage.defeatConditions[0]);
    EXPECT_EQ(scene->objectiveRows[2], nullptr);
    EXPECT_EQ(scene->objectiveRows[13], nullptr);
    // Row 0 is a heading: the cursor goes on down to the first condition.
    EXPECT_EQ(Cursor().row, 1);
    Move(kDown);
    RunUntil([&] { return scene->objectiveRows[Cursor().row] != nullptr; });
    EXPECT_EQ(Cursor().row, 7);
}

TEST_F(ObjectivesTest, AGroupConditionShowsItsAnchorAndSecondGroupThenCancelReturnsToTheMapMenu)
{
    OpenFromMapMenu();
    TakeSounds();
    Press(kDecide);
    EXPECT_EQ(scene->subState, 3);
    EXPECT_EQ(Cursor().col, 3);
    EXPECT_EQ(Cursor().row, 6);
    EXPECT_EQ(scene->selectedCondition, &CurrentStage.victoryConditions[0]);
    Press(kCancel);
    EXPECT_EQ(scene->subState, 1);
    Press(kCancel);
    EXPECT_EQ(scene->state, kStageMapMenu);
    EXPECT_EQ(scene->subState, 1);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeCancel, kSeCancel}));
}

TEST_F(ObjectivesTest, TheLeaderConditionFindsTheLeaderAndItsStatusOpensOnDecide)
{
    OpenFromMapMenu();
    Move(kDown);
    RunUntil([&] { return Cursor().row == 7; });
    Press(kDecide);
    EXPECT_EQ(Cursor().col, Hero().x);
    EXPECT_EQ(Cursor().row, Hero().y);
    Press(kDecide);
    EXPECT_EQ(scene->subState, 2);
    Step();
    Press(kCancel);
    EXPECT_EQ(scene->subState, 3);
}

TEST_F(ObjectivesTest, AnEnemyIsFoundByItsPlacementEvenAfterASkippedPlacement)
{
    // Placement 0 places nobody, so the guards are enemies 0 and 1 but placements 1 and 2.
    EnemyPlacement nobody;
    nobody.enemyId = 0;
    CurrentStage.enemyPlacements.insert(CurrentStage.enemyPlacements.begin(), nobody);
    CurrentStage.victoryConditions.clear();
    CurrentStage.victoryConditions.push_back(Spec(kPositionEnemy, 1));
    CurrentStage.victoryConditions.push_back(Spec(kPositionEnemy, 2)); // off the map: group 1 is off
    CurrentStage.victoryConditions.push_back(Spec(kPositionEnemy, 0)); // placed nobody
    CurrentStage.victoryConditions.push_back(Spec(kPositionCell, 0, 10, 2));
    OpenFromMapMenu();
    ASSERT_EQ(scene->enemies.size(), 2u);
    EXPECT_EQ(scene->EnemyOfPlacement(1), scene->enemies[0]);
    EXPECT_EQ(scene->EnemyOfPlacement(0), nullptr);

    // An enemy not found or not on the map leaves the cursor on the view centre.
    const MapPoint kCentre{-1, -1};
    MapPoint expected[] = {{5, 4}, kCentre, kCentre, {10, 2}};
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        ASSERT_EQ(Cursor().row, row);
        const MapPoint centre{scene->viewX + 9, scene->viewY + 7};
        if (expected[row - 1] == kCentre)
            expected[row - 1] = centre;
        Press(kDecide);
        ASSERT_EQ(scene->subState, 3);
        EXPECT_EQ(Cursor().col, expected[row - 1].x);
        EXPECT_EQ(Cursor().row, expected[row - 1].y);
        Press(kCancel);
        Move(kDown);
    }
}

TEST_F(ObjectivesTest, AStageWithoutConditionsIgnoresDecide)
{
    CurrentStage.victoryConditions.clear();
    CurrentStage.defeatConditions.clear();
    OpenFromMapMenu();
    EXPECT_EQ(scene->noConditions, 1);
    TakeSounds();
    Press(kDecide);
    EXPECT_EQ(scene->subState, 1);
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(ObjectivesTest, FromTheDeploymentMenuItReturnsThere)
{
    MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    Move(kDown, 4);
    Press(kDecide);
    ASSERT_EQ(scene->state, kStageDeployObjectives);
    Step();
    Press(kCancel);
    EXPECT_EQ(scene->state, kStageDeployMenu);
    EXPECT_EQ(Cursor().row, 4);
}

} // namespace
} // namespace stage_test
