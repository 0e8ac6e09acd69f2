#pragma once
// Draws a dialog's controls into a 32-bit surface in the plain look of a system dialog: light grey
// face, framed buttons, round radio buttons, square check boxes, a dotted frame round the focused
// control, and the texts in the game's Japanese face (no text when no face can be found).
#include "platform/dialog/ModalDialog.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

class GlyphCache;

class DialogPainter {
public:
    DialogPainter();
    ~DialogPainter();
    DialogPainter(const DialogPainter&) = delete;
    DialogPainter& operator=(const DialogPainter&) = delete;

    void Paint(SDL_Surface* surface, const std::vector<DialogControl>& controls);

    // Width in pixels of a CP932 text in the dialog face (0 without a face).
    [[nodiscard]] int TextWidth(std::string_view cp932Text);
    [[nodiscard]] bool HasFace() const { return glyphs_ != nullptr; }

private:
    void Fill(int x, int y, int width, int height, std::uint32_t colour);
    void Frame(int x, int y, int width, int height, std::uint32_t colour);
    void DottedFrame(int x, int y, int width, int height);
    void Dot(int x, int y, std::uint32_t colour);
    void Text(int x, int y, std::string_view cp932Text, std::uint32_t colour);
    // As a static control does: the text wraps to the next line (Japanese wraps anywhere) at width.
    void WrappedText(int x, int y, int width, std::string_view cp932Text, std::uint32_t colour);
    void Circle(int centreX, int centreY, int radius, std::uint32_t colour, bool filled);
    void DrawControl(const DialogControl& control);

    std::unique_ptr<GlyphCache> glyphs_;
    SDL_Surface* surface_ = nullptr;
};

} // namespace platform
