// Test play of the demo game by the real player binary, started as the construction tool starts
// it: show command 5 and a tool socket of the test's own, headless, with a fixed seed and keys
// from the scripts beside this file (TestPlayToStage.script, then the case's own, then
// TestPlayClearToSave.script). Each case presses the debugging keys somewhere else in stage 1 (while
// the start page's message waits, on the map, in the enemies' battles), F7 clears the stage and
// the intermission saves into slot 1. The save, read by the game's own loader, holds what the
// keys changed; the tool hears the start and two orderly ends; the player ends with code 0, with
// no box and no report line besides the start-up ones.
#include "tests/e2e/ReplayHarness.h"

#include "data/Database.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SaveFiles.h"
#include "data/SkillRecord.h"
#include "platform/GamePath.h"
#include "tools/make-demo-game/DemoStory.h"

#include <algorithm>
#include <ostream>

using namespace e2e;

namespace {

struct TestPlayCase {
    const char* name;
    const char* script;      // played between the way to the stage and the way from its clear to the save
    int levelsGained;        // Sera's levels over her template's
    bool everyItemAndSkill;  // F8 was pressed
    int scoutPoints;
};

// Each case presses F3 once (money + 100) and F4 once (scout points + 10) and clears the stage
// (+ 300) with F7; the new game's money is 300 and its scout points 1.
constexpr int kMoneyAfterClear = 300 + 100 + 300;

constexpr TestPlayCase kCases[] = {
    // F1 to F8 while the page waits for the decide key: the page goes on when it comes, and F7
    // sends the stage to its clear once the page has ended. F1 and F2 give a level each.
    {"InTheStartPage", "TestPlayInPage.script", 2, true, 11},
    // The same keys on the map after deployment.
    {"OnTheMap", "TestPlayOnStage.script", 2, true, 11},
    // F3, F4, F6 and F7 in the first battle (F7 does nothing there: the second battle follows
    // and its experience gives Sera her level and a scout point), F6 and F7 while the next
    // turn's page waits.
    {"InTheBattles", "TestPlayInBattle.script", 1, false, 12},
};

void PrintTo(const TestPlayCase& c, std::ostream* out)
{
    *out << c.script;
}

std::string CaseName(const ::testing::TestParamInfo<TestPlayCase>& info)
{
    return info.param.name;
}

std::string ScriptPath(const char* file)
{
    return (fs::path(REPLAY_SCRIPTS) / file).string();
}

// The current folder for a while: the game's loaders read paths relative to it.
class InFolder {
public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path())
    {
        fs::current_path(folder);
        platform::GameFolder().Invalidate();
    }
    ~InFolder()
    {
        std::error_code error;
        fs::current_path(previous_, error);
        platform::GameFolder().Invalidate();
    }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path previous_;
};

class TestPlayTest : public DemoReplayTest, public ::testing::WithParamInterface<TestPlayCase> {
protected:
    // Slot 1 of the game folder into CurrentProgress and PartyList, and the folder's database and
    // friend templates into theirs.
    static ::testing::AssertionResult LoadSavedGame(const fs::path& game)
    {
        InFolder inGame(game);
        std::string failed;
        if (LoadDatabase(&failed) != 1)
            return ::testing::AssertionFailure() << "the database does not load: " << failed;
        if (LoadFriendTemplatesFile() != 1)
            return ::testing::AssertionFailure() << "the friend templates do not load";
        if (LoadGame(0) != 1)
            return ::testing::AssertionFailure() << "slot 1 does not load";
        return ::testing::AssertionSuccess();
    }

    static int TemplateLevel(int id)
    {
        for (const FriendUnit& unit : FriendTemplates)
            if (unit.id == id)
                return unit.level;
        return -1;
    }
};

TEST_P(TestPlayTest, TheDebuggingKeysChangeTheGameAndTheRunEndsInOrder)
{
    const TestPlayCase& c = GetParam();
    const fs::path socketPath = runtime / "tool.sock";
    ToolSocket tool(socketPath);
    std::vector<ReplayRun> runs(1);
    ReplayRun& run = runs[0];
    run.scriptFiles = {ScriptPath("TestPlayToStage.script"), ScriptPath(c.script),
                       ScriptPath("TestPlayClearToSave.script")};
    run.environment = {{"PLAYER_SHOW_COMMAND", "5"}, {"PLAYER_TOOL_SOCKET", socketPath.string()}};
    run.capture = !ReadReplayScript(run.scriptFiles, run.frameRate).goldens.empty();
    Prepare(run);
    FinishAll(runs);
    ExpectCleanEnd(run);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 1", "0 4 1"}));

    ASSERT_TRUE(LoadSavedGame(run.game));
    EXPECT_EQ(CurrentProgress.money, kMoneyAfterClear);
    EXPECT_EQ(CurrentProgress.scoutPoints, c.scoutPoints);
    const FriendUnit& sera = PartyList[0];
    ASSERT_EQ(sera.id, demo::kSera);
    EXPECT_EQ(sera.level, TemplateLevel(demo::kSera) + c.levelsGained);
    EXPECT_EQ(sera.stats[kStatHp].current, sera.stats[kStatHp].base)
        << "hit points full: unhurt, or given back by F6 after the last hit";
    EXPECT_EQ(sera.acted, 0);
    const int extra = c.everyItemAndSkill ? 1 : 0;
    for (int item = 1; item < static_cast<int>(ItemTable.size()); ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        EXPECT_EQ(CurrentProgress.GetItemCount(item), (item == demo::kHerb ? 3 : 0) + extra);
    }
    int learned = 0;
    for (int skill = 1; skill < static_cast<int>(SkillTable.size()); ++skill)
        learned += std::any_of(sera.skillSlots.begin(), sera.skillSlots.end(),
                               [skill](const SkillSlot& slot) { return slot.skillId == skill; })
                       ? 1
                       : 0;
    if (c.everyItemAndSkill) {
        EXPECT_EQ(learned, static_cast<int>(SkillTable.size()) - 1) << "F8 teaches every skill";
    } else {
        EXPECT_LT(learned, static_cast<int>(SkillTable.size()) - 1);
    }
    ExpectGoldenFrames(run);
}

INSTANTIATE_TEST_SUITE_P(Cases, TestPlayTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
