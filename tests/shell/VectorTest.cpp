#include "base/Vector.h"

#include "base/Report.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

using platform::cp932::FromUtf8;
using test_support::TempGameFolder;

namespace {

class VectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResetCloseRequestForTesting();
        // The sink captures this fixture, so it must not be called after the fixture is gone.
        platform::AttachCloseSink([this] { ++closes; });
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    }
    void TearDown() override { platform::ResetCloseRequestForTesting(); }

    TempGameFolder folder;
    int closes = 0;
};

} // namespace

TEST_F(VectorTest, GoodIndicesReachTheirElements)
{
    Vector<int> values{10, 20, 30};
    values[2] = 33;
    EXPECT_EQ(values[0] + values[1] + values[2], 63);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"), "");
}

TEST_F(VectorTest, ABadIndexIsReportedClosesAndYieldsElementZero)
{
    Vector<int> values{10, 20, 30};
    EXPECT_EQ(values[-1], 10);
    // Reads through a const reference, so that const access is covered as well.
    const Vector<int>& constant = values;
    EXPECT_EQ(constant[3], 10);
    // One request per bad access, not one per vector.
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"),
              FromUtf8("err Vector外参照 [-1] ( 3 , 16 )\nerr Vector外参照 [3] ( 3 , 16 )\n"));
}

TEST_F(VectorTest, AnEmptyVectorHandsOutAFreshDefaultElement)
{
    Vector<std::string> names;
    // With no element 0 to fall back on, the write lands in a separate object and the vector stays
    // empty.
    names[0] = "written into the stand-in";
    EXPECT_EQ(names[5], "") << "the stand-in is reset before each use";
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(folder.ReadFile("Report_Game.txt"),
              FromUtf8("err Vector外参照 [0] ( 0 , 16 )\nerr Vector外参照 [5] ( 0 , 16 )\n"));
}
