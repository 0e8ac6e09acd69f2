// Test play of the demo game by the real player binary, started as the construction tool starts
// it: show command 5 and a tool socket of the test's own, headless, with a fixed seed and keys
// from the scripts beside this file (TestPlayToStage.script, then the case's own, then
// TestPlayClearToSave.script). Each case presses the debugging keys somewhere else in stage 1 (while
// the start page's message waits, on the map, in the enemies' battles), F7 clears the stage and
// the intermission saves into slot 1. The save, read by the game's own loader, holds what the
// keys changed; the tool hears the start and two orderly ends; the player ends with code 0, with
// no box and no report line besides the start-up ones.
#include "tests/e2e/CapturedRun.h"
#include "tests/e2e/PlayerProcess.h"
#include "tests/e2e/ReplayScript.h"

#include "data/Database.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SaveFiles.h"
#include "data/SkillRecord.h"
#include "platform/GamePath.h"
#include "tests/support/GoldenFrames.h"
#include "tools/make-demo-game/DemoStory.h"

#include <algorithm>
#include <iostream>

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
    // F3, F4 and F7 in the first battle (F7 does nothing there: the second battle follows and its
    // experience gives Sera her level and a scout point), F6 in the second after the last hit,
    // F7 while the next turn's page waits.
    {"InTheBattles", "TestPlayInBattle.script", 1, false, 12},
};

std::string CaseName(const ::testing::TestParamInfo<TestPlayCase>& info)
{
    return info.param.name;
}

std::string ScriptText(const char* file)
{
    return ReadFile(fs::path(TEST_PLAY_SCRIPTS) / file);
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

class TestPlayTest : public PlayerProcessTest, public ::testing::WithParamInterface<TestPlayCase> {
protected:
    static constexpr int kFrameRate = 60;
    static constexpr int kCaptureEvery = 10;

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
    const fs::path game = GameFolder();
    std::ofstream(game / "System.ini", std::ios::binary)
        << "Direct3D=0\nBgm=1\nSeVolume=0\nWindowMode=1\nBpp=0\nFrameRate=" << kFrameRate
        << "\nVSync=2\nTestMode=0\nExit\n";
    const fs::path scriptPath = runtime / "keys.script";
    std::ofstream(scriptPath) << ScriptText("TestPlayToStage.script") << ScriptText(c.script)
                              << ScriptText("TestPlayClearToSave.script");
    const ReplayScript script = ReadReplayScript(scriptPath.string(), kFrameRate);
    const fs::path keys = runtime / "keys.txt";
    std::ofstream(keys) << script.keys;
    const fs::path boxes = runtime / "boxes.txt";
    const fs::path frames = runtime / "frames";
    const fs::path socketPath = runtime / "tool.sock";
    ToolSocket tool(socketPath);
    Environment environment = With({{"PLAYER_SHOW_COMMAND", "5"},
                                    {"PLAYER_TOOL_SOCKET", socketPath.string()},
                                    {"PLAYER_RANDOM_SEED", "1"},
                                    {"PLAYER_INPUT_SCRIPT", "@" + keys.string()},
                                    {"PLAYER_BOX_LOG", boxes.string()},
                                    {"PLAYER_FONT_FILE", golden::kPinnedFontFile}});
    if (!script.goldens.empty())
        environment["PLAYER_FRAME_CAPTURE"] = std::to_string(kCaptureEvery) + ":" + frames.string();

    const auto started = std::chrono::steady_clock::now();
    Player player(game, environment);
    // Real time at the run's rate, with room for a loaded machine.
    const int exitCode = player.WaitExit(static_cast<int>(script.lastFrame * 1000 / kFrameRate * 4 + 60000));
    std::cout << "test play " << c.name << ": "
              << std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() << " s, "
              << script.lastFrame << " frames\n";
    ASSERT_EQ(exitCode, 0) << "the script's Esc closes the player in order (-1: it still runs)";
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 1", "0 4 1"}));
    EXPECT_FALSE(fs::exists(boxes)) << ReadFile(boxes);
    EXPECT_EQ(UnexpectedReportLines(ReadFile(game / "Report_Game.txt")), std::vector<std::string>{})
        << "a key given up because a worker did not stop says so in the report";

    ASSERT_TRUE(LoadSavedGame(game));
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

    for (const ReplayGolden& wanted : script.goldens) {
        SCOPED_TRACE(wanted.name);
        ASSERT_EQ(wanted.presentedFrame % kCaptureEvery, 0) << "only every " << kCaptureEvery << "th frame is kept";
        const std::optional<platform::XrgbFrame> frame = CapturedFrame(frames, wanted.presentedFrame);
        ASSERT_TRUE(frame.has_value()) << "frame " << wanted.presentedFrame << " was not captured";
        EXPECT_TRUE(golden::MatchesGolden("testplay-" + wanted.name, *frame));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TestPlayTest, ::testing::ValuesIn(kCases), CaseName);

} // namespace
