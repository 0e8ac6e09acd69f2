#include "media/graphics/DisplayDevice.h"
#include "media/graphics/FramePacing.h"
#include "platform/Clock.h"
#include "platform/display/RefreshGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx {
namespace {

class FramePacing : public ::testing::Test {
protected:
    FramePacing()
    {
        platform::SetClockForTesting(&clock);
        ResetFramePacingForTesting();
    }
    ~FramePacing() override
    {
        platform::SetClockForTesting(nullptr);
        ResetFramePacingForTesting();
        DDUnInit();
        DDConfig = {};
    }
    // The pacer runs under Direct3D only: a windowed device without vsync.
    static void StartDirect3D() { ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 0, 1, 1, 60, 1, nullptr, nullptr, 0)); }
    platform::VirtualClock clock{5000};
};

TEST_F(FramePacing, FpsCounterShowsZeroThenSixtyThenFiftyNine)
{
    // Frames at an exact 60 per second: 1000 / 60 ms apart on average.
    std::vector<int> shown;
    // t counts sixtieths of a millisecond, so rounding does not accumulate: frames fall at 5000,
    // 5016, 5033, 5050, and frame 60 at exactly 6000.
    std::uint64_t t = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const std::uint32_t at = static_cast<std::uint32_t>(5000 + t / 60);
        clock.Advance(at - clock.NowMs());
        shown.push_back(FpsCounter(1));
        t += 1000;
    }
    EXPECT_EQ(shown[30], 0);     // the first second
    EXPECT_EQ(shown[60 + 30], 60);
    EXPECT_EQ(shown[120 + 30], 59); // the frame that closes a second is not counted
    EXPECT_EQ(FpsCounter(0), shown.back());
}

// A waiter that sleeps once for the delay the gate or the pacer names opens them at the same
// times as one that looks every millisecond.
TEST_F(FramePacing, SleepingForTheNamedDelayOpensAtTheSameTimes)
{
    std::vector<std::uint32_t> gate;
    EXPECT_EQ(FrameGateDelayMs(60), 0u) << "not started: no wait";
    while (gate.size() < 4) {
        if (FrameGate(60))
            gate.push_back(clock.NowMs());
        else
            platform::SleepMs(FrameGateDelayMs(60));
    }
    EXPECT_EQ(gate, (std::vector<std::uint32_t>{5000, 5016, 5032, 5048}));
    EXPECT_EQ(FrameGateDelayMs(0), 0u);

    StartDirect3D();
    std::vector<std::uint32_t> pacer;
    int sleeps = 0;
    while (pacer.size() < 4) {
        if (DDWaitFrame(60, 0, nullptr)) {
            pacer.push_back(clock.NowMs() - gate.back());
        } else {
            ASSERT_GT(DDWaitFrameDelayMs(60), 0u);
            platform::SleepMs(DDWaitFrameDelayMs(60));
            ++sleeps;
        }
    }
    EXPECT_EQ(pacer, (std::vector<std::uint32_t>{0, 17, 34, 50})) << "due at 16.7, 33.3, 50 ms";
    EXPECT_EQ(sleeps, 3) << "one sleep per frame";
}

TEST_F(FramePacing, FrameGateOpensAtMostEverySixteenMillisecondsAndRestartsWhenLate)
{
    std::vector<std::uint32_t> opened;
    while (opened.size() < 5) {
        if (FrameGate(60))
            opened.push_back(clock.NowMs());
        else
            platform::SleepMs(1);
    }
    EXPECT_EQ(opened, (std::vector<std::uint32_t>{5000, 5016, 5032, 5048, 5064}));
    clock.Advance(100); // a late frame does not catch up
    EXPECT_TRUE(FrameGate(60));
    EXPECT_FALSE(FrameGate(60));
    // The late frame opened at 5164 and the next interval counts from there: closed at 5179, open
    // at 5180.
    clock.Advance(15);
    EXPECT_FALSE(FrameGate(60));
    clock.Advance(1);
    EXPECT_TRUE(FrameGate(60));
    EXPECT_TRUE(FrameGate(0));
}

TEST_F(FramePacing, Direct3DPacerLetsFrameKOfEachSecondThroughOnItsSchedule)
{
    EXPECT_TRUE(DDWaitFrame(60, 0, nullptr)); // DirectDraw: never waits
    StartDirect3D();
    std::vector<std::uint32_t> due;
    while (due.size() < 62) {
        if (DDWaitFrame(60, 0, nullptr))
            due.push_back(clock.NowMs() - 5000);
        else
            platform::SleepMs(1);
    }
    EXPECT_EQ(due[0], 0u);
    EXPECT_EQ(due[1], 17u);  // 16.67 rounded up to the next millisecond
    EXPECT_EQ(due[3], 50u);
    EXPECT_EQ(due[59], 984u);
    EXPECT_EQ(due[60], 984u); // the 60th frame restarts the second
    EXPECT_EQ(due[61], 1001u);
    EXPECT_TRUE(DDWaitFrame(0, 0, nullptr));
}

} // namespace
} // namespace gfx

namespace gfx {
namespace {

TEST_F(FramePacing, VsyncPresentsWaitForTheNextTickOfASixtyHertzGrid)
{
    for (int d3d = 0; d3d < 2; ++d3d) {
        clock.Advance(1000 - clock.NowMs() % 1000); // a whole second: tick 0 of the grid
        const std::uint32_t start = clock.NowMs();
        ASSERT_TRUE(DDInit(d3d, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, nullptr, nullptr, 0));
        std::vector<std::uint32_t> shown;
        for (int i = 0; i < 3; ++i) {
            if (d3d)
                D3DPresent(60, 0, nullptr);
            else
                DDPresent(true);
            shown.push_back(clock.NowMs() - start);
        }
        EXPECT_EQ(shown, (std::vector<std::uint32_t>{17, 34, 50})) << d3d;
        DDUnInit();
        DDConfig = {};
    }
}

} // namespace
} // namespace gfx

namespace gfx {
namespace {

// On a display of another rate the Direct3D vsync does not set the game's speed: frames keep the
// frame rate's schedule. At the frame rate's own refresh rate the display's grid paces.
TEST_F(FramePacing, AVsyncOnADisplayOfAnotherRateKeepsTheFrameRate)
{
    struct Case {
        int refresh;
        std::vector<std::uint32_t> shown;
    };
    const Case cases[] = {{144, {0, 17, 34, 50}}, {60, {17, 34, 50, 67}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refresh);
        ResetFramePacingForTesting();
        platform::SetMonitorRefreshRate(c.refresh);
        clock.Advance(1000 - clock.NowMs() % 1000);
        const std::uint32_t start = clock.NowMs();
        ASSERT_TRUE(DDInit(1, nullptr, 640, 480, 32, 1, 1, 1, 60, 1, nullptr, nullptr, 0));
        std::vector<std::uint32_t> shown;
        for (int i = 0; i < 4; ++i) {
            D3DPresent(60, 0, nullptr);
            shown.push_back(clock.NowMs() - start);
        }
        EXPECT_EQ(shown, c.shown);
        DDUnInit();
        DDConfig = {};
    }
    platform::SetMonitorRefreshRate(0);
}

} // namespace
} // namespace gfx
