/*
 * Holds the state of the start dialog and answers its input, while the platform's modal loop shows
 * it. Handle sends keys and clicks to the handlers, which change the focus, the renderer and the
 * check box, and Controls rebuilds the whole picture from that state. Both buttons end in Command,
 * which sets the result that Finished reports. The caller's settings change only on start;
 * RunStartDialog then translates the result for start-up.
 */
#include "shell/StartDialog.h"

#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/input/VirtualKeys.h"

#include <array>

using platform::DialogControl;
using platform::DialogEvent;

namespace {

// Dialog units of the 9-point face to pixels: 6 x 12 base units, 1.5 pixels per unit each way.
constexpr int Px(int units) { return units * 3 / 2; }

// One control in dialog units with UTF-8 text; Controls converts both. Px rounds down, so the
// start button at 80, 105 sized 50 x 25 becomes 120, 157 sized 75 x 37 pixels.
struct Layout {
    DialogControl::Kind kind;
    int id;
    int x, y, width, height;
    const char* utf8Text;
};

// In tab order.
const std::array<Layout, 8> kLayout = {{
    {DialogControl::Kind::Picture, StartDialog::kPicture, 7, 7, 20, 21, ""},
    {DialogControl::Kind::DefaultPushButton, StartDialog::kStartButton, 80, 105, 50, 25, "ゲーム開始"},
    {DialogControl::Kind::PushButton, StartDialog::kCancelButton, 80, 140, 50, 18, "ゲーム中止"},
    {DialogControl::Kind::GroupBox, -1, 15, 15, 190, 55, "描画モード"},
    {DialogControl::Kind::RadioButton, StartDialog::kDirect3DRadio, 20, 30, 42, 10, "Direct3D"},
    {DialogControl::Kind::RadioButton, StartDialog::kDirectDrawRadio, 80, 30, 45, 10, "DirectDraw"},
    {DialogControl::Kind::StaticText, -1, 20, 50, 177, 12, "詳細な設定は環境設定ファイル「System.ini」で行って下さい。"},
    {DialogControl::Kind::CheckBox, StartDialog::kSkipCheck, 50, 85, 120, 10, "次回からこのダイアログを表示しない"},
}};

// The tab stops; the radio group's stop is whichever radio button is checked.
constexpr int kRadioGroupStop = 0;
// Four stops serve five controls, as both radio buttons share one. The marker 0 works because no
// control in the layout has that id.
constexpr std::array<int, 4> kTabStops = {StartDialog::kStartButton, StartDialog::kCancelButton, kRadioGroupStop,
                                          StartDialog::kSkipCheck};

bool IsRadio(int id) { return id == StartDialog::kDirect3DRadio || id == StartDialog::kDirectDrawRadio; }

} // namespace

// Only a stored renderer of 1 selects Direct3D; any other value opens on DirectDraw. The settings
// are held by reference and must outlive the dialog.
StartDialog::StartDialog(BootSettings& settings, const char* bootPath)
    : settings_(settings), bootPath_(bootPath), direct3D_(settings.renderer == 1), skip_(settings.skipDialog != 0)
{
}

void StartDialog::Command(int id)
{
    // The first answer is final: a later command can neither change the result nor save again.
    if (result_ != Result::Open)
        return;
    if (id == kStartButton) {
        // The choices reach the caller's settings only here, so cancelling leaves them as they
        // were.
        settings_.skipDialog = skip_ ? 1 : 0;
        settings_.renderer = direct3D_ ? 1 : 0;
        settings_.SaveToFile(bootPath_.c_str()); // a file that cannot be written still starts
        result_ = Result::Start;
    } else if (id == kCancelButton) {
        result_ = Result::Cancel;
    }
}

std::vector<DialogControl> StartDialog::Controls() const
{
    std::vector<DialogControl> controls;
    for (const Layout& layout : kLayout) {
        DialogControl control;
        control.kind = layout.kind;
        control.id = layout.id;
        control.x = Px(layout.x);
        control.y = Px(layout.y);
        control.width = Px(layout.width);
        control.height = Px(layout.height);
        control.cp932Text = platform::Sjis(layout.utf8Text);
        // Both radio buttons derive from the one flag, so exactly one is checked at any time.
        control.checked = (layout.id == kDirect3DRadio && direct3D_) || (layout.id == kDirectDrawRadio && !direct3D_) ||
                          (layout.id == kSkipCheck && skip_);
        control.focused = layout.id == focus_;
        controls.push_back(std::move(control));
    }
    return controls;
}

void StartDialog::Handle(const DialogEvent& event)
{
    switch (event.kind) {
    case DialogEvent::Kind::Key:
        Key(event.virtualKey, event.shift);
        break;
    case DialogEvent::Kind::Click:
        Click(event.x, event.y);
        break;
    case DialogEvent::Kind::Close:
        break; // no system menu: the close box does nothing
    }
}

void StartDialog::Key(int virtualKey, bool shift)
{
    if (virtualKey == platform::VK_TAB) {
        MoveFocus(shift ? -1 : 1);
    } else if (virtualKey == platform::VK_RETURN) {
        // Enter starts even with the focus on the cancel button; Space is the key that follows the
        // focus.
        Command(kStartButton);
    } else if (virtualKey == platform::VK_SPACE) {
        Activate(focus_);
    } else if (IsRadio(focus_) && (virtualKey == platform::VK_LEFT || virtualKey == platform::VK_RIGHT ||
                                   virtualKey == platform::VK_UP || virtualKey == platform::VK_DOWN)) {
        // Two buttons in the group: any arrow moves to (and checks) the other one.
        direct3D_ = !direct3D_;
        // The focus moves along with the check mark, because the group's tab stop is the checked
        // button.
        focus_ = direct3D_ ? kDirect3DRadio : kDirectDrawRadio;
    }
    // Esc and every other key: nothing.
}

void StartDialog::Click(int x, int y)
{
    // Hit-testing uses the same rectangles as the drawing, with right and bottom edges excluded.
    // The group box precedes the radio buttons it encloses, so a hit on a passive control must let
    // the search go on: a click at 40, 50 meets the box first, then the Direct3D button.
    for (const DialogControl& control : Controls()) {
        const bool hit = x >= control.x && x < control.x + control.width && y >= control.y && y < control.y + control.height;
        if (!hit)
            continue;
        if (control.id == kStartButton || control.id == kCancelButton || control.id == kSkipCheck || IsRadio(control.id)) {
            focus_ = control.id;
            Activate(control.id);
            return;
        }
    }
}

// Shared by Space and the mouse. A radio button sets its renderer, so repeating it changes
// nothing, whereas the check box flips each time.
void StartDialog::Activate(int id)
{
    if (id == kStartButton || id == kCancelButton) {
        Command(id);
    } else if (id == kDirect3DRadio || id == kDirectDrawRadio) {
        direct3D_ = id == kDirect3DRadio;
    } else if (id == kSkipCheck) {
        skip_ = !skip_;
    }
}

void StartDialog::MoveFocus(int step)
{
    int index = 0;
    for (int i = 0; i < static_cast<int>(kTabStops.size()); ++i)
        if (kTabStops[i] == focus_ || (kTabStops[i] == kRadioGroupStop && IsRadio(focus_)))
            index = i;
    const int count = static_cast<int>(kTabStops.size());
    // Adding count before the last remainder keeps the index from going negative: Shift+Tab on the
    // start button gives (0 - 1 + 4) % 4 = 3, the check box.
    index = (index + step % count + count) % count;
    focus_ = kTabStops[index] == kRadioGroupStop ? (direct3D_ ? kDirect3DRadio : kDirectDrawRadio) : kTabStops[index];
}

StartDialogChoice RunStartDialog(BootSettings& settings, const char* cp932Title)
{
    StartDialog dialog(settings);
    std::string error;
    const platform::DialogOutcome outcome =
        platform::RunModalDialog(cp932Title != nullptr ? cp932Title : "", StartDialog::kWidth, StartDialog::kHeight, dialog, error);
    if (outcome == platform::DialogOutcome::Failed)
        ReportPrintf(platform::Sjis("起動ダイアログを表示できません（%s）"), error.c_str());
    else if (outcome == platform::DialogOutcome::NoAnswer)
        ReportLine(platform::Sjis("起動ダイアログに答える人がいません"));
    else if (outcome == platform::DialogOutcome::Interrupted)
        ReportLine(platform::Sjis("起動ダイアログは終了の合図で閉じました"));
    // The outcome above only selects a report line; the answer comes from the dialog itself, so
    // one left open, for whatever reason, is returned as unanswered.
    switch (dialog.GetResult()) {
    case StartDialog::Result::Start:
        return StartDialogChoice::Start;
    case StartDialog::Result::Cancel:
        return StartDialogChoice::Cancel;
    case StartDialog::Result::Open:
        break;
    }
    return StartDialogChoice::Unanswered;
}
