/*
 * Decodes a box's caption and text from CP932 once, then picks one of three ways to answer it: the
 * installed presenter, the headless log and script, or an SDL box. The presenter comes first, so
 * it gets the box even in a headless run. All the built-in ways fall back to SafeAnswer when no
 * real answer is available. The presenter pointer is atomic, and the log and the answer script
 * share one lock, so boxes may come from several threads.
 */
#include "platform/MessageBoxService.h"

#include "platform/Cp932.h"
#include "platform/WinConstants.h"

#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Not owned here: whoever installs a presenter keeps it alive while boxes may still use it.
std::atomic<MessageBoxPresenter*> installedPresenter{nullptr};

// Held for a whole headless box, so that log lines and scripted answers are taken in the same
// order.
std::mutex& HeadlessLock()
{
    static std::mutex lock;
    return lock;
}

// The low four bits choose the button set and the next four the icon: MB_YESNO | MB_ICONWARNING is
// 0x34, which gives 4, MB_YESNO.
unsigned Buttons(unsigned type) { return type & 0xF; }

// The scripted answers of PLAYER_BOX_ANSWERS, consumed in order. The list is read again whenever
// the variable's text differs from the text it was read from, so a script set later (a test, or
// a box shown before the script was set) takes effect from its first answer.
struct AnswerScript {
    std::string source;
    bool read = false;
    std::vector<std::string> answers;
    std::size_t next = 0;

    // A null text leaves the list empty. Unchanged text returns early and keeps the position in
    // next; changed text starts again at the first answer.
    void Follow(const char* text)
    {
        const std::string now = text != nullptr ? text : "";
        if (read && now == source)
            return;
        read = true;
        source = now;
        answers.clear();
        next = 0;
        if (text == nullptr)
            return;
        std::string current;
        for (const char* p = text;; ++p) {
            // The terminating zero closes the last word just as a comma does. Empty words are kept
            // and use up a turn: "ok,,no" gives three answers, the middle one empty.
            if (*p == ',' || *p == '\0') {
                answers.push_back(current);
                current.clear();
                if (*p == '\0')
                    break;
            } else {
                current.push_back(*p);
            }
        }
    }
};

// Words must match exactly, without spaces or capitals; "Yes" gets the safe answer. A matching
// word is not compared with the buttons of the box.
int AnswerFromWord(const std::string& word, unsigned type)
{
    if (word == "ok")
        return IDOK;
    if (word == "cancel")
        return IDCANCEL;
    if (word == "yes")
        return IDYES;
    if (word == "no")
        return IDNO;
    return SafeAnswer(type);
}

// Keeps a box on one log line: carriage returns are dropped, so "a\r\nb" and "a\nb" are logged
// alike.
std::string EscapeLineFeeds(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c != '\r')
            out.push_back(c);
    }
    return out;
}

} // namespace

// Button sets not named here count as a plain OK box, as they do in PresentWithSdl.
int SafeAnswer(unsigned type)
{
    switch (Buttons(type)) {
    case MB_OKCANCEL:
        return IDCANCEL;
    case MB_YESNO:
        return IDNO;
    default:
        return IDOK;
    }
}

// Reads the environment on each call, so a change takes effect at the next box. An empty
// PLAYER_BOX_LOG counts as not set.
bool IsHeadless()
{
    if (const char* log = std::getenv("PLAYER_BOX_LOG"); log != nullptr && *log != '\0')
        return true;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && std::strcmp(driver, "dummy") == 0;
}

int PresentHeadless(const std::string& utf8Text, const std::string& utf8Caption, unsigned type)
{
    std::lock_guard guard(HeadlessLock());
    std::FILE* log = nullptr;
    if (const char* path = std::getenv("PLAYER_BOX_LOG"); path != nullptr && *path != '\0')
        log = std::fopen(path, "a");
    if (log != nullptr) {
        std::fprintf(log, "%s\t%s\n", EscapeLineFeeds(utf8Caption).c_str(), EscapeLineFeeds(utf8Text).c_str());
        std::fclose(log);
    } else {
        // No log, or one that cannot be written: the text must not be lost.
        std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    }
    static AnswerScript script;
    script.Follow(std::getenv("PLAYER_BOX_ANSWERS"));
    // The cursor moves on even when the word is unknown and AnswerFromWord returns the safe
    // answer.
    if (script.next < script.answers.size())
        return AnswerFromWord(script.answers[script.next++], type);
    return SafeAnswer(type);
}

int PresentWithSdl(const std::string& utf8Text, const std::string& utf8Caption, unsigned type, SDL_Window* parent)
{
    // The button ids are the Windows result codes, so the id SDL reports is returned without
    // translation.
    std::vector<SDL_MessageBoxButtonData> buttons;
    switch (Buttons(type)) {
    case MB_YESNO:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "はい"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "いいえ"}};
        break;
    case MB_OKCANCEL:
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"},
                   {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "キャンセル"}};
        break;
    default:
        // With a single button, Return and Escape must both lead to it.
        buttons = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDOK, "OK"}};
        break;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if ((type & 0xF0) == MB_ICONERROR)
        flags = SDL_MESSAGEBOX_ERROR;
    else if ((type & 0xF0) == MB_ICONWARNING)
        flags = SDL_MESSAGEBOX_WARNING;

    // data only points into buttons and the two strings, so they must stay alive until
    // SDL_ShowMessageBox returns.
    const SDL_MessageBoxData data{flags, parent, utf8Caption.c_str(), utf8Text.c_str(),
                                  static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) {
        // No display to show it on: the text must not be lost.
        std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
        return SafeAnswer(type);
    }
    return pressed;
}

int ShowSystemMessageBox(std::string_view cp932Text, std::string_view cp932Caption, unsigned type)
{
    const std::string text = cp932::ToUtf8(cp932Text);
    const std::string caption = cp932::ToUtf8(cp932Caption);
    // Loaded once, so the pointer tested is the pointer called even if another thread replaces the
    // presenter in between.
    if (MessageBoxPresenter* presenter = installedPresenter.load())
        return presenter->Present(text, caption, type);
    if (IsHeadless())
        return PresentHeadless(text, caption, type);
    return PresentWithSdl(text, caption, type);
}

void SetMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    installedPresenter.store(presenter);
}

} // namespace platform
