// The walks on a large crowded map run on a thread with a small stack: none of them recurses.
#include "tests/stage-board/BoardFixture.h"

#include <pthread.h>

namespace {

using namespace board_test;

constexpr int32_t kSide = 200;
constexpr std::size_t kSmallStack = 512 * 1024;

// Runs work on a new thread with a 512 KB stack and waits for it.
template <typename Work>
void RunOnSmallStack(Work& work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<Work*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, entry, &work), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

class DeepMapTest : public BoardTest {
protected:
    // Every cell holds an active unit, except the free cell when one is given.
    void FillMap(std::optional<MapPoint> free)
    {
        UseMap(kSide, kSide);
        friends_.clear();
        board_.allies.clear();
        for (int32_t y = 0; y < kSide; ++y)
            for (int32_t x = 0; x < kSide; ++x)
                if (!free || free->x != x || free->y != y)
                    AddAlly(x, y);
    }
};

TEST_F(DeepMapTest, PlacingNearACellOnAFullMapNeedsNoDeepStack)
{
    FillMap(MapPoint{kSide - 1, kSide - 1});
    FriendUnit& late = friends_.emplace_back(FixedFriend(kWalker, 1));
    bool placed = false;
    auto work = [&] { placed = board_.PlaceUnitNear(&late, 0, 0); };
    RunOnSmallStack(work);
    EXPECT_TRUE(placed);
    EXPECT_EQ(late.x, kSide - 1);
    EXPECT_EQ(late.y, kSide - 1);

    FillMap(std::nullopt);
    FriendUnit& later = friends_.emplace_back(FixedFriend(kWalker, 1));
    auto none = [&] { placed = board_.PlaceUnitNear(&later, kSide / 2, kSide / 2); };
    RunOnSmallStack(none);
    EXPECT_FALSE(placed);
}

TEST_F(DeepMapTest, PathCostsAndTheDistanceFieldNeedNoDeepStack)
{
    // A winding map: every other row is a wall but for one gap at alternating ends.
    UseMap(kSide, kSide);
    for (int32_t y = 1; y < kSide; y += 2)
        for (int32_t x = 0; x < kSide; ++x)
            if (x != ((y / 2) % 2 == 0 ? kSide - 1 : 0))
                SetLand(x, y, kWall);
    EnemyUnit& raider = AddEnemy(0, 0);
    PathCostResult path;
    auto work = [&] {
        path = board_.PathCost(&raider, 0, 0, 0, kSide - 2);
        board_.ComputeAIDistance(&raider, 0, 0, 0, kSide - 2);
    };
    RunOnSmallStack(work);
    // Along each open row and down through each gap.
    const int32_t openRows = kSide / 2;
    const int32_t expected = openRows * (kSide - 1) + (kSide - 2);
    EXPECT_EQ(path.cost, expected + 1);
    EXPECT_EQ(board_.distanceGrid.At(0, 0), expected);
}

} // namespace
