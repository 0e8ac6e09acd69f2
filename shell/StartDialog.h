#pragma once
// The start dialog: the user picks the renderer ("Direct3D" or "DirectDraw" in the group
// "描画モード") and may ask not to be asked again, then starts ("ゲーム開始", also Enter) or stops
// ("ゲーム中止"). Esc and the close box do nothing. Starting stores the choice in
// "user_data\Boot.dat". The model holds every rule; platform/dialog draws it and brings the input.
#include "platform/dialog/ModalDialog.h"
#include "shell/BootSettings.h"

#include <string>
#include <vector>

class StartDialog final : public platform::DialogHandler {
public:
    enum ControlId : int {
        kPicture = 110,
        kStartButton = 1000,
        kCancelButton = 1001,
        kDirect3DRadio = 107,
        kDirectDrawRadio = 108,
        kSkipCheck = 109,
    };
    enum class Result { Open, Start, Cancel };

    // Client size in pixels (222 x 171 dialog units of a 9-point face).
    static constexpr int kWidth = 333;
    static constexpr int kHeight = 256;

    // As the dialog opens: the radio button of the stored renderer, the check box from skipDialog,
    // the focus on the start button.
    explicit StartDialog(BootSettings& settings, const char* bootPath = kBootSettingsPath);

    // WM_COMMAND: 1000 stores the choice and starts, 1001 cancels, anything else does nothing.
    void Command(int id);

    // platform::DialogHandler
    [[nodiscard]] std::vector<platform::DialogControl> Controls() const override;
    void Handle(const platform::DialogEvent& event) override;
    [[nodiscard]] bool Finished() const override { return result_ != Result::Open; }

    [[nodiscard]] Result GetResult() const { return result_; }
    [[nodiscard]] bool Direct3DChosen() const { return direct3D_; }
    [[nodiscard]] bool SkipChecked() const { return skip_; }
    [[nodiscard]] int Focus() const { return focus_; }

private:
    void Key(int virtualKey, bool shift);
    void Click(int x, int y);
    void Activate(int id);
    void MoveFocus(int step);

    BootSettings& settings_;
    std::string bootPath_;
    bool direct3D_ = true;
    bool skip_ = false;
    int focus_ = kStartButton;
    Result result_ = Result::Open;
};

enum class StartDialogChoice {
    Start,
    Cancel,
    Unanswered, // the dialog could not be shown, or nobody could answer it (reported)
};

// Shows the dialog modally with the game's title as caption.
StartDialogChoice RunStartDialog(BootSettings& settings, const char* cp932Title);
