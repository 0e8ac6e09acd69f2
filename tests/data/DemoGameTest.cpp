// The demo game made by tools/make-demo-game loads back completely, and saving it again gives the
// same bytes.
#include "tests/data/RecordBytes.h"
#include "tests/support/DemoGameFolder.h"

#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

// The demo files go to disk before GameSystem is set to its defaults, so a test starts with
// nothing of them loaded. A failed write is fatal in SetUp, and gtest then skips the test body.
class DemoGameTest : public record_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ASSERT_TRUE(test_support::WriteDemoGame(folder_.Path()));
        GameSystem.SetDefaults();
    }
};

TEST_F(DemoGameTest, DatabaseLoadsCompletely)
{
    std::string failed;
    ASSERT_EQ(LoadDatabase(&failed), 1) << failed;
    EXPECT_EQ(GameSystem.gameTitle, platform::Sjis("星見の砦"));
    EXPECT_EQ(GameSystem.attributes.size(), 4u);
    EXPECT_EQ(GameSystem.skillKinds[1].name, platform::Sjis("魔法"));
    EXPECT_EQ(GameSystem.enemyStatPercent[0], 100);
    EXPECT_GE(LandTable.size(), 3u);
    EXPECT_GE(SkillTable.size(), 3u);
    EXPECT_GE(ItemTable.size(), 3u);
    EXPECT_GE(ClassTable.size(), 3u);
    EXPECT_EQ(LandTable[0].name, platform::Sjis("草原"));
    // Row 0 of the item and class tables is nameless, whereas land 0 is a real terrain.
    EXPECT_EQ(ItemTable[0].name, "");
    EXPECT_EQ(ClassTable[0].name, "");
    for (const ClassRecord& job : ClassTable) {
        // Both lists run parallel to system lists: one aptitude per skill kind, one resistance per
        // attribute.
        EXPECT_EQ(job.aptitude.size(), GameSystem.skillKinds.size());
        EXPECT_EQ(job.resistance.size(), GameSystem.attributes.size());
    }
    // The cast turns a negative kindIndex into a huge value, so one comparison checks both ends of
    // the range.
    for (const ItemRecord& item : ItemTable)
        EXPECT_LT(static_cast<std::size_t>(item.kindIndex), GameSystem.itemKinds.size());
    EXPECT_EQ(ReportLines(), 0) << ReportText();
}

TEST_F(DemoGameTest, AFileCutShortFailsTheDatabase)
{
    for (const char* path : {kSystemDataPath, kLandDataPath, kSkillDataPath, kItemDataPath, kClassDataPath}) {
        std::string file = path;
        // The folder helper is given forward slashes; path keeps its backslashes because failed
        // must equal it exactly.
        std::replace(file.begin(), file.end(), '\\', '/');
        const std::string whole = folder_.ReadFile(file);
        folder_.WriteFile(file, whole.substr(0, whole.size() - 1));
        platform::GameFolder().Invalidate();
        std::string failed;
        EXPECT_EQ(LoadDatabase(&failed), 0) << path;
        EXPECT_EQ(failed, path);
        // Restored before the next pass, or two files would be damaged at once and failed could
        // name the wrong one.
        folder_.WriteFile(file, whole);
        platform::GameFolder().Invalidate();
    }
}

TEST_F(DemoGameTest, SavingTheLoadedDatabaseGivesTheSameFiles)
{
    ASSERT_EQ(LoadDatabase(), 1);
    const std::string system = folder_.ReadFile("data/database/System.dat");
    EXPECT_EQ(record_test::SavedFile(GameSystem), system);
    // Generic because each table holds another record type; the bytes are built in memory, so the
    // files compared against stay untouched.
    const auto sameList = [&](auto& table, const char* file) {
        DataStream stream = CreateDataBytes();
        SaveCatalogue(*stream, table);
        EXPECT_EQ(stream->Bytes(), folder_.ReadFile(file)) << file;
    };
    sameList(LandTable, "data/database/Land.dat");
    sameList(SkillTable, "data/database/Skill.dat");
    sameList(ItemTable, "data/database/Item.dat");
    sameList(ClassTable, "data/database/Class.dat");
}

} // namespace
