#pragma once
// A small modal dialog of our own, in place of a dialog resource: a second window on the window
// thread that draws the controls its handler lists (push buttons, radio buttons, a check box, a
// group box, static text) with the game's Japanese face, and hands keys, clicks and the close box
// to the handler until it has finished. The handler (game code) owns every rule; this side only
// draws and delivers input.
//
//   PLAYER_DIALOG_SCRIPT  the input of a dialog, comma-separated, delivered one step per pass:
//                         tab, shift+tab, space, enter, esc, left, right, up, down, close, and
//                         click:<id> (a click in the middle of control <id>). Headless (the
//                         dummy video driver), a dialog still open when its script is used up
//                         has no answer.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct DialogControl {
    enum class Kind { PushButton, DefaultPushButton, RadioButton, CheckBox, GroupBox, StaticText, Picture };
    Kind kind = Kind::StaticText;
    int id = -1;
    int x = 0; // client-area pixels
    int y = 0;
    int width = 0;
    int height = 0;
    std::string cp932Text;
    bool checked = false;
    bool focused = false;
};

struct DialogEvent {
    enum class Kind { Key, Click, Close };
    Kind kind = Kind::Key;
    int virtualKey = 0; // Windows virtual-key code
    bool shift = false;
    int x = 0; // client-area pixels of a click
    int y = 0;
};

class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    [[nodiscard]] virtual std::vector<DialogControl> Controls() const = 0;
    virtual void Handle(const DialogEvent& event) = 0;
    [[nodiscard]] virtual bool Finished() const = 0;
};

// One step of a dialog script: an event, or a click on a control named by its id.
struct DialogScriptStep {
    DialogEvent event;
    int clickControlId = 0; // non-zero: a click in the middle of this control
};

// Parses a script; false (with the bad token in error) when a token is unknown.
bool ParseDialogScript(std::string_view text, std::vector<DialogScriptStep>& steps, std::string& error);

// The event of a script step for the controls shown now (a click on a missing control clicks at
// (-1, -1), on nothing).
[[nodiscard]] DialogEvent ResolveScriptStep(const DialogScriptStep& step, const std::vector<DialogControl>& controls);

enum class DialogOutcome {
    Finished,   // the handler finished
    NoAnswer,   // nobody can answer: headless and the script is used up
    Interrupted, // a termination signal came (the close is requested)
    Failed,     // the dialog could not be run (error says why)
};

// Runs the dialog modally on the window thread: centred on the desktop, the mouse over the
// default push button, the caption in CP932. Serves messages sent to the window thread meanwhile.
DialogOutcome RunModalDialog(std::string_view cp932Caption, int width, int height, DialogHandler& handler,
                             std::string& error);

} // namespace platform
