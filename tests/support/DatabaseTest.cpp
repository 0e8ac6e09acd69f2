/*
 * Puts the global system data, the record tables and the close request into a known state before
 * each test, then opens a report that the tests read back as text or as a line count.
 */
#include "tests/support/DatabaseTest.h"

#include "base/Report.h"
#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "platform/CloseRequest.h"

#include <algorithm>

namespace record_test {

void DatabaseTest::SetUp()
{
    GameSystem.SetDefaults();
    // Follows SetDefaults so that these sizes replace the default ones.
    GameSystem.attributes.resize(2);
    GameSystem.skillKinds.resize(1);
    GameSystem.itemKinds.resize(1);
    LandTable.clear();
    SkillTable.clear();
    ItemTable.clear();
    ClassTable.clear();
    platform::ResetCloseRequestForTesting();
    ReportOpen("Report_Game.txt");
}

void DatabaseTest::TearDown() { platform::ResetCloseRequestForTesting(); }

std::string DatabaseTest::ReportText() const { return folder_.ReadFile("Report_Game.txt"); }

int DatabaseTest::ReportLines() const
{
    const std::string text = ReportText();
    // Counts newlines, so an unterminated last line is left out: "a\nb" gives 1.
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace record_test
