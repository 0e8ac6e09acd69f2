#pragma once
// Message boxes. Texts come in as CP932 and are shown in UTF-8. On a desktop the box is an SDL
// message box shown on the window thread; headless (the dummy video driver, or PLAYER_BOX_LOG set)
// nothing is shown: each box is appended to the box log and answered from the script.
//
//   PLAYER_BOX_LOG      file that receives one line per box: caption, a tab, the text (UTF-8,
//                       line feeds written as "\n")
//   PLAYER_BOX_ANSWERS  answers given in order, comma-separated: ok, cancel, yes, no; when the
//                       script is used up (or absent) a box gets its safe answer: OK, Cancel or No
#include <string>
#include <string_view>

struct SDL_Window;

namespace platform {

// What actually puts a box on screen. The window layer installs one that runs the box on the
// window thread; tests install one that records.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int Present(const std::string& utf8Text, const std::string& utf8Caption, unsigned type) = 0;
};

// Shows a box and returns IDOK, IDCANCEL, IDYES or IDNO.
int ShowSystemMessageBox(std::string_view cp932Text, std::string_view cp932Caption, unsigned type);

// Installs the presenter for the whole process; nullptr restores the default choice above.
void SetMessageBoxPresenter(MessageBoxPresenter* presenter);

// The answer a box gets when nobody can answer it.
[[nodiscard]] int SafeAnswer(unsigned type);

// The presenters themselves, for the window layer to delegate to.
int PresentHeadless(const std::string& utf8Text, const std::string& utf8Caption, unsigned type);
// parent: the window that owns the box (kept above it), or none.
int PresentWithSdl(const std::string& utf8Text, const std::string& utf8Caption, unsigned type,
                   SDL_Window* parent = nullptr);
[[nodiscard]] bool IsHeadless();

} // namespace platform
