// The player binary as a user (or the construction tool) meets it: started headless in a game
// folder, one copy per folder, ended in order by a close request, notifying the tool in test play.
#include "tests/e2e/PlayerProcess.h"

using namespace e2e;

namespace {

// A logged box is its title, a tab and its text. The line break inside the text is expected as the
// two characters backslash and n. The comparisons add the real newline that ends the entry, so
// being equal also means that exactly one box was logged.
const std::string kSecondStartBox = "二重起動\t既に起動しています。\\n実行中のプログラムを閉じて再起動しますか？";

} // namespace

TEST_F(PlayerProcessTest, StartsHeadlessWritesItsReportAndEndsInOrderOnSigterm)
{
    const fs::path game = GameFolder();
    Player player(game, base);
    ASSERT_TRUE(WaitUntilHolding(player, game));
    const std::string report = ReadFile(game / "Report_Game.txt");
    // rfind from position 0 can match only at the very start, so a result of 0 means the report
    // begins with these two lines.
    EXPECT_EQ(report.rfind("App : ver 443\nOS : ", 0), 0u) << report;
    EXPECT_NE(report.find("\nHD Free : "), std::string::npos);
    player.Terminate();
    // A player killed outright by SIGTERM would give -2 here, and one still running -1, so 0 shows
    // that it took the signal as a close request.
    EXPECT_EQ(player.WaitExit(5000), 0);
}

TEST_F(PlayerProcessTest, ReportThatCannotBeCreatedEndsTheStartWithACodeAndAReason)
{
    const fs::path game = GameFolder();
    // A directory of that name makes opening the file for writing fail even for root, whom missing
    // write permission would not stop.
    fs::create_directory(game / "Report_Game.txt"); // in the way of the file
    const fs::path errors = runtime / "stderr.txt";
    Player player(game, base, errors);
    // Exactly 1 tells this refusal from 127, with which the child ends when the binary cannot be
    // executed.
    EXPECT_EQ(player.WaitExit(10000), 1);
    EXPECT_NE(ReadFile(errors).find("cannot create Report_Game.txt"), std::string::npos) << ReadFile(errors);
}

TEST_F(PlayerProcessTest, AReportThatCannotBeCreatedIsShownInTheErrorBox)
{
    const fs::path game = GameFolder();
    fs::create_directory(game / "Report_Game.txt");
    const fs::path log = runtime / "boxes.txt";
    Player player(game, With({{"PLAYER_BOX_LOG", log.string()}}));
    EXPECT_EQ(player.WaitExit(10000), 1);
    EXPECT_EQ(ReadFile(log), "エラー\tReport_Game.txt が作成出来ません！\n");
}

TEST_F(PlayerProcessTest, SecondCopyAsksNoLeavesTheFirstAndYesTakesOver)
{
    const fs::path game = GameFolder();
    Player first(game, base);
    ASSERT_TRUE(WaitUntilHolding(first, game));

    const fs::path logNo = runtime / "boxes-no.txt";
    Player declined(game, With({{"PLAYER_BOX_ANSWERS", "no"}, {"PLAYER_BOX_LOG", logNo.string()}}));
    EXPECT_EQ(declined.WaitExit(10000), 0);
    EXPECT_EQ(ReadFile(logNo), kSecondStartBox + "\n");
    // The declined copy has already exited, so whatever its answer did to the first copy has had
    // its chance to show.
    EXPECT_TRUE(first.Running());

    const fs::path logYes = runtime / "boxes-yes.txt";
    Player takeover(game, With({{"PLAYER_BOX_ANSWERS", "yes"}, {"PLAYER_BOX_LOG", logYes.string()}}));
    // The test sends the first copy no signal itself; its end has to come from the second start's
    // "yes".
    EXPECT_EQ(first.WaitExit(10000), 0) << "asked to close, the first copy ends in order";
    // The wait compares the lock holder with this copy's own PID, so it succeeds only once the
    // lock has changed hands.
    ASSERT_TRUE(WaitUntilHolding(takeover, game));
    EXPECT_EQ(ReadFile(logYes), kSecondStartBox + "\n");
    EXPECT_TRUE(takeover.Running());

    // A third start sees the copy that took over.
    const fs::path logThird = runtime / "boxes-third.txt";
    Player third(game, With({{"PLAYER_BOX_ANSWERS", "no"}, {"PLAYER_BOX_LOG", logThird.string()}}));
    EXPECT_EQ(third.WaitExit(10000), 0);
    EXPECT_EQ(ReadFile(logThird), kSecondStartBox + "\n");

    takeover.Terminate();
    EXPECT_EQ(takeover.WaitExit(5000), 0);
}

TEST_F(PlayerProcessTest, AnotherGameFolderRunsBesideWithoutAQuestion)
{
    const fs::path gameA = GameFolder();
    const fs::path gameB = GameFolder();
    Player first(gameA, base);
    ASSERT_TRUE(WaitUntilHolding(first, gameA));
    const fs::path log = runtime / "boxes.txt";
    // The answer "yes" makes a wrongly asked question visible twice: in the log, and by the first
    // copy closing.
    Player other(gameB, With({{"PLAYER_BOX_ANSWERS", "yes"}, {"PLAYER_BOX_LOG", log.string()}}));
    ASSERT_TRUE(WaitUntilHolding(other, gameB));
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    EXPECT_TRUE(first.Running());
    first.Terminate();
    other.Terminate();
    EXPECT_EQ(first.WaitExit(5000), 0);
    EXPECT_EQ(other.WaitExit(5000), 0);
}

TEST_F(PlayerProcessTest, TestPlayNotifiesStartThenTwoOrderlyEnds)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    // The socket is bound before the player starts, so that even the earliest notice finds a
    // receiver. Datagrams then queue until Drain.
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"}, {"PLAYER_TOOL_SOCKET", socketPath.string()}}));
    ASSERT_TRUE(WaitUntilHolding(player, game));
    player.Terminate();
    // Drain does not wait for data, so it has to follow the exit or the last notices could be
    // missed.
    ASSERT_EQ(player.WaitExit(5000), 0);
    // Each text is kind, size and value: "1 4 1" is the start, "0 4 1" an orderly end, and a
    // failed end carries value 0.
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 1", "0 4 1"}));
}

TEST_F(PlayerProcessTest, FailedStartNotifiesEndZeroOnlyAndExitsNonZero)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    const fs::path log = runtime / "boxes.txt";
    ToolSocket tool(socketPath);
    // With lets the extra entries replace the base ones, so the unknown driver takes the place of
    // "dummy" and no window can be made.
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"},
                              {"PLAYER_TOOL_SOCKET", socketPath.string()},
                              {"PLAYER_BOX_LOG", log.string()},
                              {"SDL_VIDEODRIVER", "no-such-driver"}}));
    EXPECT_EQ(player.WaitExit(10000), 1);
    // The window fails before the start is notified, hence no "1 4 1".
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"0 4 0"}));
    EXPECT_EQ(ReadFile(log), "エラー\tウインドウが生成出来ません！\n");
}

TEST_F(PlayerProcessTest, WithoutTestPlayNothingIsSentToTheTool)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    ToolSocket tool(socketPath);
    // The socket is still offered, so the silence comes from the show command 1 in place of 5.
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "1"}, {"PLAYER_TOOL_SOCKET", socketPath.string()}}));
    ASSERT_TRUE(WaitUntilHolding(player, game));
    player.Terminate();
    ASSERT_EQ(player.WaitExit(5000), 0);
    EXPECT_TRUE(tool.Drain().empty());
}

TEST_F(PlayerProcessTest, AStartUpThatFailsNotifiesEndZeroOnlyAfterItsBox)
{
    const fs::path game = GameFolder();
    fs::remove(game / "data/database/System.dat");
    const fs::path socketPath = runtime / "tool.sock";
    const fs::path log = runtime / "boxes.txt";
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"},
                              {"PLAYER_TOOL_SOCKET", socketPath.string()},
                              {"PLAYER_BOX_LOG", log.string()}}));
    EXPECT_EQ(player.WaitExit(10000), 1);
    // The start was already notified when loading failed, and a single failed end follows; a run
    // that breaks off later sends two.
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 0"}));
    EXPECT_EQ(ReadFile(log), "エラー\tdata\\database\\System.dat のロードに失敗！\n");
}

TEST_F(PlayerProcessTest, ARunThatAFailureEndsNotifiesTwoFailedEndsAndExitsNonZero)
{
    const fs::path game = GameFolder();
    // The picture exists but holds no bitmap header, so it fails on reading. The temporary stream
    // closes at the end of the statement, which puts the bytes in place before the player starts.
    std::ofstream(game / "bmp/Title.bmp", std::ios::binary | std::ios::trunc) << std::string(64, 'x');
    const fs::path socketPath = runtime / "tool.sock";
    const fs::path log = runtime / "boxes.txt";
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"},
                              {"PLAYER_TOOL_SOCKET", socketPath.string()},
                              {"PLAYER_BOX_LOG", log.string()}}));
    EXPECT_EQ(player.WaitExit(10000), 1);
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 0", "0 4 0"}));
    EXPECT_EQ(ReadFile(log), "エラー\tbmp\\Title.bmp の読み込みに失敗！\n");
}
