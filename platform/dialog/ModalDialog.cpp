/*
 * Runs one dialog window in a loop of its own until its handler finishes, feeding it live SDL
 * input, scripted steps or both. Each pass looks for a termination signal, serves messages sent to
 * this thread, delivers window events and then at most one script step, and repaints from the
 * controls the handler lists at that moment. The handler holds the dialog's state: input goes in
 * through Handle, and Finished is asked again after deliveries, so a handler that is done receives
 * nothing more. The script is parsed in full before a window exists, so a bad token fails without
 * showing one.
 */
#include "platform/dialog/ModalDialog.h"

#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/dialog/DialogPainter.h"
#include "platform/input/VirtualKeys.h"
#include "platform/messages/MessageQueue.h"
#include "platform/window/TerminationSignals.h"

#include <SDL.h>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The longest idle wait of a pass, so signals and sent messages are looked at again even when no
// event arrives.
constexpr int kPassDelayMs = 15;

struct KeyName {
    const char* name;
    int virtualKey;
    bool shift;
};

// Names are compared as whole tokens and with case, so "Tab" is not a known step.
constexpr KeyName kKeys[] = {
    {"tab", VK_TAB, false},    {"shift+tab", VK_TAB, true}, {"space", VK_SPACE, false},
    {"enter", VK_RETURN, false}, {"esc", VK_ESCAPE, false}, {"left", VK_LEFT, false},
    {"right", VK_RIGHT, false}, {"up", VK_UP, false},        {"down", VK_DOWN, false},
};

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

int VirtualKeyOf(const SDL_Keysym& key)
{
    // Scan codes name the physical key, so the keyboard layout plays no part. 0 stands for a key
    // the dialog does not use, and the caller drops it.
    switch (key.scancode) {
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    default: return 0;
    }
}

// The events of the dialog window; everything else (the hidden main window) is dropped.
void PumpDialogEvents(Uint32 windowId, DialogHandler& handler)
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        DialogEvent delivered;
        switch (event.type) {
        case SDL_KEYDOWN:
            // Inside this switch, continue fetches the next event, while break goes on to deliver
            // the current one.
            if (event.key.windowID != windowId)
                continue;
            delivered.virtualKey = VirtualKeyOf(event.key.keysym);
            if (delivered.virtualKey == 0)
                continue;
            delivered.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.windowID != windowId || event.button.button != SDL_BUTTON_LEFT)
                continue;
            delivered.kind = DialogEvent::Kind::Click;
            delivered.x = event.button.x;
            delivered.y = event.button.y;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.windowID != windowId || event.window.event != SDL_WINDOWEVENT_CLOSE)
                continue;
            delivered.kind = DialogEvent::Kind::Close;
            break;
        default:
            continue;
        }
        handler.Handle(delivered);
        // Later events stay in the queue, because a finished handler must not be handed more
        // input.
        if (handler.Finished())
            return;
    }
}

// Nobody sees a window of these drivers.
bool HeadlessVideo()
{
    // SDL returns null while no video driver is running, so that is tested before the names are
    // compared.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

const DialogControl* DefaultButton(const std::vector<DialogControl>& controls)
{
    for (const DialogControl& control : controls)
        if (control.kind == DialogControl::Kind::DefaultPushButton)
            return &control;
    return nullptr;
}

} // namespace

bool ParseDialogScript(std::string_view text, std::vector<DialogScriptStep>& steps, std::string& error)
{
    steps.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        // Without a comma left, the token is the whole rest and text becomes empty, which ends the
        // loop.
        const std::string_view token = Trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        // Empty tokens are skipped, so "tab,,enter" gives two steps.
        if (token.empty())
            continue;
        DialogScriptStep step;
        bool known = false;
        for (const KeyName& key : kKeys)
            if (token == key.name) {
                step.event.virtualKey = key.virtualKey;
                step.event.shift = key.shift;
                known = true;
            }
        if (token == "close") {
            step.event.kind = DialogEvent::Kind::Close;
            known = true;
        } else if (token.substr(0, 6) == "click:") {
            // Copied because strtol needs a terminating zero, which a string_view does not
            // promise.
            const std::string id(token.substr(6));
            char* end = nullptr;
            const long value = std::strtol(id.c_str(), &end, 10);
            // The rest must be a number to its last character and not 0, since 0 marks a step
            // without a click: "click:12" is accepted, "click:12x" and "click:0" are not.
            known = !id.empty() && end != nullptr && *end == '\0' && value != 0;
            step.event.kind = DialogEvent::Kind::Click;
            step.clickControlId = static_cast<int>(value);
        }
        if (!known) {
            error = std::string(token);
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

DialogEvent ResolveScriptStep(const DialogScriptStep& step, const std::vector<DialogControl>& controls)
{
    DialogEvent event = step.event;
    if (step.clickControlId == 0)
        return event;
    // Looked up when the step is due and not at parsing, as the handler may have moved or replaced
    // its controls by then. If several share the id, the last one counts.
    event.x = event.y = -1;
    for (const DialogControl& control : controls)
        if (control.id == step.clickControlId) {
            event.x = control.x + control.width / 2;
            event.y = control.y + control.height / 2;
        }
    return event;
}

DialogOutcome RunModalDialog(std::string_view cp932Caption, int width, int height, DialogHandler& handler,
                             std::string& error)
{
    std::vector<DialogScriptStep> script;
    const char* scriptText = std::getenv("PLAYER_DIALOG_SCRIPT");
    // An unset variable and an empty one both mean that there is no script.
    const bool scripted = scriptText != nullptr && *scriptText != '\0';
    if (scripted && !ParseDialogScript(scriptText, script, error)) {
        error = "PLAYER_DIALOG_SCRIPT: unknown step \"" + error + "\"";
        return DialogOutcome::Failed;
    }
    SDL_DisplayMode desktop{};
    // Video must already be running; the dialog does not start it.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
        error = "no video";
        return DialogOutcome::Failed;
    }
    const bool headless = HeadlessVideo();
    // Centred on display 0: a 300-pixel dialog on a 1920-pixel desktop starts at 810. SDL takes
    // titles in UTF-8, hence the conversion.
    SDL_Window* window = SDL_CreateWindow(cp932::ToUtf8(cp932Caption).c_str(), (desktop.w - width) / 2,
                                          (desktop.h - height) / 2, width, height, SDL_WINDOW_SHOWN);
    if (window == nullptr) {
        error = SDL_GetError();
        return DialogOutcome::Failed;
    }
    const Uint32 windowId = SDL_GetWindowID(window);
    if (!headless) {
        if (const DialogControl* button = DefaultButton(handler.Controls()))
            SDL_WarpMouseInWindow(window, button->x + button->width / 2, button->y + button->height / 2);
        SDL_RaiseWindow(window);
    }
    DialogPainter painter;

    DialogOutcome outcome = DialogOutcome::Finished;
    std::size_t nextStep = 0;
    while (!handler.Finished()) {
        // Tested at the start of a pass, so a dialog that nobody answers cannot hold up a
        // termination signal.
        if (TakeTerminationSignal()) {
            RequestClose();
            outcome = DialogOutcome::Interrupted;
            break;
        }
        // The dialog keeps this thread from its usual loop. Unless sent messages are served here,
        // a thread waiting on one would stay blocked until the dialog closed.
        if (MessageQueue* queue = CurrentThreadQueue(); queue != nullptr && queue->IsOwnerThread())
            queue->ServeSent();
        PumpDialogEvents(windowId, handler);
        if (handler.Finished())
            break;
        if (nextStep < script.size()) {
            // Resolved against the controls as the previous step left them. Headless, "tab,enter"
            // takes two passes, and only the third gives NoAnswer, so the last step still has its
            // chance to finish the dialog.
            handler.Handle(ResolveScriptStep(script[nextStep++], handler.Controls()));
        } else if (headless) {
            outcome = DialogOutcome::NoAnswer;
            break;
        }
        // Asked for again in each pass, because SDL may replace a window's surface. Without one
        // the pass skips painting and input goes on.
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) {
            painter.Paint(surface, handler.Controls());
            SDL_UpdateWindowSurface(window);
        }
        // While steps remain the loop does not wait. The null event leaves whatever arrives in the
        // queue for PumpDialogEvents.
        if (nextStep >= script.size())
            SDL_WaitEventTimeout(nullptr, kPassDelayMs);
    }
    SDL_DestroyWindow(window);
    return outcome;
}

} // namespace platform
