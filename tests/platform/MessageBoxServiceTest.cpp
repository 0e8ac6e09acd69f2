/*
 * Drives ShowSystemMessageBox down three ways out: the headless log with scripted answers, an
 * installed presenter, and stderr when the log cannot be opened. Text goes in through Sjis and is
 * compared as UTF-8 at each exit. The headless settings are environment variables of the whole
 * process, so the tests that set them unset them again before the next one runs.
 */
#include "platform/MessageBoxService.h"

#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempGameFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace platform;

TEST(MessageBoxService, HeadlessBoxesAreLoggedInUtf8AndAnsweredFromTheScript)
{
    test_support::TempGameFolder folder;
    const std::string log = (folder.Path() / "boxes.txt").string();
    setenv("PLAYER_BOX_LOG", log.c_str(), 1);
    setenv("PLAYER_BOX_ANSWERS", "yes,no", 1);
    EXPECT_TRUE(IsHeadless());
    const char* question = Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？");
    EXPECT_EQ(ShowSystemMessageBox(question, Sjis("二重起動"), MB_YESNO), IDYES);
    EXPECT_EQ(ShowSystemMessageBox(question, Sjis("二重起動"), MB_YESNO), IDNO);
    // The script "yes,no" holds two answers, so this third call has none left and falls back to
    // IDNO.
    EXPECT_EQ(ShowSystemMessageBox(question, Sjis("二重起動"), MB_YESNO), IDNO) << "the safe answer once the script is used up";
    EXPECT_EQ(ShowSystemMessageBox(Sjis("メモリが不足しています！"), Sjis("エラー"), MB_OK), IDOK);
    unsetenv("PLAYER_BOX_LOG");
    unsetenv("PLAYER_BOX_ANSWERS");

    // A box takes one log line: caption, tab, text. The line break inside the text is written as a
    // backslash and an n, which keeps it on that line.
    const std::string expectedQuestion = "二重起動\t既に起動しています。\\n実行中のプログラムを閉じて再起動しますか？\n";
    EXPECT_EQ(folder.ReadFile("boxes.txt"), expectedQuestion + expectedQuestion + expectedQuestion + "エラー\tメモリが不足しています！\n");
}

TEST(MessageBoxService, AnInstalledPresenterGetsEveryBox)
{
    test_support::RecordingMessageBoxes boxes;
    boxes.Answer(IDYES);
    EXPECT_EQ(ShowSystemMessageBox(Sjis("質問"), Sjis("題"), MB_YESNO), IDYES);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "質問");
    EXPECT_EQ(boxes.Boxes()[0].caption, "題");
    EXPECT_EQ(boxes.Boxes()[0].type, MB_YESNO);
}

TEST(MessageBoxService, ABoxLogThatCannotBeWrittenLeavesTheTextOnStderr)
{
    test_support::TempGameFolder folder;
    // The folder "missing" is never created, so opening the log fails.
    setenv("PLAYER_BOX_LOG", (folder.Path() / "missing" / "boxes.txt").c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ShowSystemMessageBox(Sjis("ウインドウが生成出来ません！"), Sjis("エラー"), MB_OK), IDOK);
    const std::string printed = testing::internal::GetCapturedStderr();
    unsetenv("PLAYER_BOX_LOG");
    EXPECT_EQ(printed, "[エラー] ウインドウが生成出来ません！\n");
}
