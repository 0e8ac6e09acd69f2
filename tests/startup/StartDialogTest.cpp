// The start dialog: its rules as a table of inputs, the file it writes, and the modal run on the
// dummy video driver driven by a dialog script.
#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/dialog/ModalDialog.h"
#include "platform/input/VirtualKeys.h"
#include "platform/window/SdlWindow.h"
#include "shell/StartDialog.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using platform::DialogEvent;

namespace {

// Supplies the folder the dialog saves into, an open report and a parser for scripts, so a test
// can state its input as one line of text.
class StartDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.WriteFile("user_data/.keep", "");
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    }

    // The parse is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value. A bad script fails the test and its text is shown.
    static std::vector<platform::DialogScriptStep> Script(const char* text)
    {
        std::vector<platform::DialogScriptStep> steps;
        std::string error;
        EXPECT_TRUE(platform::ParseDialogScript(text, steps, error)) << error;
        return steps;
    }

    test_support::TempGameFolder folder;
};

// The two flags are compared for every row, also where the dialog stays open or is cancelled.
struct DialogCase {
    const char* name;
    int storedRenderer;
    int storedSkip;
    const char* script;
    StartDialog::Result result;
    bool direct3D;
    bool skip;
};

TEST_F(StartDialogTest, InputTable)
{
    using R = StartDialog::Result;
    // Tab goes from the start button to the cancel button, the radio group, the check box and back
    // to the start. Space acts on the control with the focus, while enter starts from wherever the
    // focus is. In the clicks 107 is Direct3D, 108 DirectDraw, 109 the check box, 1000 the start
    // and 1001 the cancel button.
    const std::vector<DialogCase> cases = {
        {"enter starts with the stored choice", 1, 0, "enter", R::Start, true, false},
        {"the stored DirectDraw is preselected", 0, 1, "enter", R::Start, false, true},
        {"esc does nothing", 1, 0, "esc,esc", R::Open, true, false},
        {"the close box does nothing", 1, 0, "close", R::Open, true, false},
        {"space on the focused start button starts", 1, 0, "space", R::Start, true, false},
        {"tab to the cancel button, space cancels", 1, 0, "tab,space", R::Cancel, true, false},
        {"enter on the cancel button still starts", 1, 0, "tab,enter", R::Start, true, false},
        {"tab twice reaches the radio group, an arrow checks the other", 1, 0, "tab,tab,right,enter", R::Start, false, false},
        {"arrows outside the group do nothing", 1, 0, "right,down,enter", R::Start, true, false},
        {"shift+tab from the start button reaches the check box", 1, 0, "shift+tab,space,enter", R::Start, true, true},
        {"tab wraps round", 1, 0, "tab,tab,tab,tab,space", R::Start, true, false},
        {"clicks: DirectDraw, the check box, start", 1, 0, "click:108,click:109,click:1000", R::Start, false, true},
        {"a stored check is cleared by a click", 0, 1, "click:109,click:107,click:1000", R::Start, true, false},
        {"a click on the cancel button", 1, 0, "click:1001", R::Cancel, true, false},
        {"a click on the group box or the text does nothing", 1, 0, "click:110", R::Open, true, false},
    };
    for (const DialogCase& test : cases) {
        SCOPED_TRACE(test.name);
        BootSettings settings;
        settings.renderer = test.storedRenderer;
        settings.skipDialog = test.storedSkip;
        StartDialog dialog(settings);
        for (const platform::DialogScriptStep& step : Script(test.script)) {
            if (dialog.Finished())
                break;
            // A scripted click names a control id, so the step is resolved against the dialog's
            // controls before it is handled. They are asked for anew at each step and so match the
            // state the last step left.
            dialog.Handle(platform::ResolveScriptStep(step, dialog.Controls()));
        }
        EXPECT_EQ(dialog.GetResult(), test.result);
        EXPECT_EQ(dialog.Direct3DChosen(), test.direct3D);
        EXPECT_EQ(dialog.SkipChecked(), test.skip);
    }
}

// Clicks change only the dialog's own state. The start button is what copies the choice into the
// settings object the dialog was given and writes the file; cancelling does neither to the file.
TEST_F(StartDialogTest, StartingStoresTheChoiceAndCancelLeavesTheFileAlone)
{
    BootSettings settings;
    StartDialog dialog(settings);
    dialog.Command(999); // an unknown id: nothing
    EXPECT_FALSE(dialog.Finished());
    dialog.Handle({DialogEvent::Kind::Click, 0, false, 0, 0}); // the picture corner: nothing
    for (const platform::DialogScriptStep& step : Script("click:108,click:109"))
        dialog.Handle(platform::ResolveScriptStep(step, dialog.Controls()));
    // Two choices have been changed by now, yet nothing may be on disk before the start button.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "user_data/Boot.dat"));
    dialog.Command(StartDialog::kStartButton);
    EXPECT_EQ(settings.renderer, 0);
    EXPECT_EQ(settings.skipDialog, 1);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"),
              std::string("\xBB\x01\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20));

    // The text is no valid settings file, so a write of any kind after this would replace it and
    // be seen.
    folder.WriteFile("user_data/Boot.dat", "keep");
    BootSettings again;
    StartDialog cancelled(again);
    // Ticks the check box first, so that there is a change for the cancel to throw away.
    cancelled.Handle(platform::ResolveScriptStep(Script("click:109")[0], cancelled.Controls()));
    cancelled.Command(StartDialog::kCancelButton);
    cancelled.Command(StartDialog::kStartButton); // after the end: nothing
    EXPECT_EQ(cancelled.GetResult(), StartDialog::Result::Cancel);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"), "keep");
}

// The order of the list is checked by index because it is also the tab order. The texts say, in
// turn, start the game, stop the game, drawing mode, and do not show this dialog from next time.
// They are compared in code page 932, so the literals go through Sjis.
TEST_F(StartDialogTest, ControlsCarryTheirTextsInTabOrderWithTheFocusOnStart)
{
    BootSettings settings;
    const StartDialog dialog(settings);
    const std::vector<platform::DialogControl> controls = dialog.Controls();
    ASSERT_EQ(controls.size(), 8u);
    EXPECT_EQ(controls[1].id, StartDialog::kStartButton);
    EXPECT_EQ(controls[1].cp932Text, platform::Sjis("ゲーム開始"));
    EXPECT_TRUE(controls[1].focused);
    EXPECT_EQ(controls[2].cp932Text, platform::Sjis("ゲーム中止"));
    EXPECT_EQ(controls[3].cp932Text, platform::Sjis("描画モード"));
    EXPECT_TRUE(controls[4].checked) << "Direct3D";
    EXPECT_FALSE(controls[5].checked);
    EXPECT_EQ(controls[7].cp932Text, platform::Sjis("次回からこのダイアログを表示しない"));
    // Each control must end inside the dialog's area, or part of it could not be seen or clicked.
    for (const platform::DialogControl& control : controls) {
        EXPECT_LE(control.x + control.width, StartDialog::kWidth);
        EXPECT_LE(control.y + control.height, StartDialog::kHeight);
    }
}

// Spaces round a step and empty steps are dropped, so the first text gives three steps. A refused
// text names the step at fault in error. A click needs a whole number, so "click:" and "click:12x"
// are both refused.
TEST(DialogScript, UnknownStepsAreRefused)
{
    std::vector<platform::DialogScriptStep> steps;
    std::string error;
    EXPECT_TRUE(platform::ParseDialogScript(" tab , shift+tab,,click:1000 ", steps, error));
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_TRUE(steps[1].event.shift);
    EXPECT_EQ(steps[2].clickControlId, 1000);
    EXPECT_FALSE(platform::ParseDialogScript("tab,jump", steps, error));
    EXPECT_EQ(error, "jump");
    EXPECT_FALSE(platform::ParseDialogScript("click:", steps, error));
    EXPECT_FALSE(platform::ParseDialogScript("click:12x", steps, error));
}

// RunStartDialog opens a real window, so video is started on top of the folder and the report. The
// script reaches it through an environment variable.
class ModalStartDialogTest : public StartDialogTest {
protected:
    void SetUp() override
    {
        StartDialogTest::SetUp();
        std::string error;
        ASSERT_TRUE(window.InitVideo(error)) << error;
    }
    // The variable belongs to the process, so one left set would answer the dialogs of later tests
    // too.
    void TearDown() override { unsetenv("PLAYER_DIALOG_SCRIPT"); }

    platform::SdlWindow window; // video for the window thread
};

TEST_F(ModalStartDialogTest, ScriptedRunDrawsAndEndsWithTheScriptsChoice)
{
    // The click on 108 chooses DirectDraw and takes the focus into the radio group. One tab then
    // reaches the check box, space ticks it and enter starts the game.
    setenv("PLAYER_DIALOG_SCRIPT", "click:108,tab,space,enter", 1);
    BootSettings settings;
    EXPECT_EQ(RunStartDialog(settings, platform::Sjis("星見の砦")), StartDialogChoice::Start);
    EXPECT_EQ(settings.renderer, 0);
    EXPECT_EQ(settings.skipDialog, 1);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat").size(), 20u);
}

// Neither step of the first script ends the dialog, and with no person to wait for, the run must
// come back by itself as Unanswered. It saves nothing, though DirectDraw had been clicked, and the
// report says that nobody is there to answer.
TEST_F(ModalStartDialogTest, HeadlessWithTheScriptUsedUpThereIsNoAnswer)
{
    setenv("PLAYER_DIALOG_SCRIPT", "esc,click:108", 1);
    BootSettings settings;
    EXPECT_EQ(RunStartDialog(settings, "title"), StartDialogChoice::Unanswered);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "user_data/Boot.dat"));
    EXPECT_NE(folder.ReadFile("Report_Game.txt").find(platform::Sjis("起動ダイアログに答える人がいません")),
              std::string::npos);

    setenv("PLAYER_DIALOG_SCRIPT", "click:1001", 1);
    EXPECT_EQ(RunStartDialog(settings, "title"), StartDialogChoice::Cancel);
    // A script that cannot be parsed also counts as unanswered, and the report names the word that
    // was refused.
    setenv("PLAYER_DIALOG_SCRIPT", "fly", 1);
    EXPECT_EQ(RunStartDialog(settings, "title"), StartDialogChoice::Unanswered);
    EXPECT_NE(folder.ReadFile("Report_Game.txt").find("fly"), std::string::npos);
}

} // namespace
