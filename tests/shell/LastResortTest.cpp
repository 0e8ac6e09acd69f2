/*
 * Throws different kinds of values inside RunGuarded and checks what becomes of them. An escaped
 * exception has to turn into a false result, one message box and a close request marked as a
 * failure; the parameterised tests also compare the line in the report file. The close request is
 * shared by the whole process, so each test resets it before running a step.
 */
#include "base/LastResort.h"

#include "base/Report.h"
#include "platform/CloseRequest.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The name becomes the suffix of the test, so it must be unique and consist of letters, digits or
// underscores.
struct Thrown {
    const char* name;
    std::function<void()> step;
    std::string said; // the report line and the box
};

class LastResort : public ::testing::TestWithParam<Thrown> {
protected:
    void SetUp() override
    {
        // Clears what an earlier test left behind, since the checks below could otherwise pass on
        // an old request. TearDown clears it again for the tests that follow.
        platform::ResetCloseRequestForTesting();
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    }
    void TearDown() override { platform::ResetCloseRequestForTesting(); }

    // Members are constructed before SetUp runs, so the report is opened inside the temporary
    // folder and boxes are recorded from the start.
    test_support::TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
};

} // namespace

TEST_P(LastResort, WhatAStepThrowsIsReportedShownAndEndsTheRunAsAFailure)
{
    const Thrown& c = GetParam();
    EXPECT_FALSE(RunGuarded("Game thread", c.step));
    // The whole file is compared, so a second line for the same exception would fail. The box has
    // the same text without the line break.
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"), c.said + "\n");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, c.said);
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_TRUE(platform::FailureEndsTheRun());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LastResort,
    ::testing::Values(
        Thrown{"StandardException", [] { throw std::out_of_range("vector::at"); },
               "Game thread : unexpected error: vector::at"},
        Thrown{"Text", [] { throw "no scene"; }, "Game thread : unexpected error: no scene"},
        Thrown{"AnythingElse", [] { throw 42; }, "Game thread : unexpected error: an exception of unknown type"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A normal return must leave no trace: the step runs once, with no box and no close request.
TEST(LastResortRun, AStepThatReturnsIsLeftAlone)
{
    test_support::RecordingMessageBoxes boxes;
    platform::ResetCloseRequestForTesting();
    int runs = 0;
    EXPECT_TRUE(RunGuarded("Event thread", [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(platform::CloseWasRequested());
    EXPECT_FALSE(platform::FailureEndsTheRun());
}

// std::bad_alloc derives from std::exception, so it has to be told apart before the general case,
// which would show the "unexpected error" text instead.
TEST(LastResortRun, AnAllocationFailureIsTheOutOfMemoryBox)
{
    test_support::RecordingMessageBoxes boxes;
    platform::ResetCloseRequestForTesting();
    EXPECT_FALSE(RunGuarded("Game thread", [] { throw std::bad_alloc(); }));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "メモリが不足しています！");
    EXPECT_TRUE(platform::FailureEndsTheRun());
    platform::ResetCloseRequestForTesting();
}
