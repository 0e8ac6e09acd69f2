/*
 * Paints a list of dialog controls into an SDL surface using filled rectangles, single pixels and
 * one-bit glyphs. Paint holds the surface in surface_ for the length of one call, clears it to the
 * face colour and sends the controls through DrawControl in list order, so later ones cover
 * earlier ones. The shapes rest on Fill and Dot, which do nothing without a surface; the text
 * methods take their glyphs from the cache opened in the constructor. Without that cache a text
 * has width 0 and is not drawn, while boxes and marks still appear.
 */
#include "platform/dialog/DialogPainter.h"

#include "platform/Cp932.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"

#include <SDL.h>
#include <algorithm>

namespace platform {

namespace {

constexpr int kTextHeight = 12; // a 9-point face at 96 dots per inch
constexpr int kMarkSize = 12;   // radio and check marks
// Colours are written as 0xFFRRGGBB. Dot and Fill use the lower 24 bits and let SDL map them to
// the surface's own format.
constexpr std::uint32_t kFace = 0xFFF0F0F0;
constexpr std::uint32_t kButtonFace = 0xFFE1E1E1;
constexpr std::uint32_t kButtonEdge = 0xFFADADAD;
constexpr std::uint32_t kDefaultEdge = 0xFF0078D7;
constexpr std::uint32_t kGroupEdge = 0xFFDCDCDC;
constexpr std::uint32_t kInk = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kMarkEdge = 0xFF333333;

// The character codes of a CP932 text (a lone lead byte at the end is dropped).
template <typename Visit>
void ForEachCode(std::string_view text, Visit visit)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (cp932::IsLeadByte(byte)) {
            if (i + 1 >= text.size())
                return;
            // The lead byte becomes the high half: 0x82 0xA0 gives 0x82A0. Stepping i here keeps
            // the trail byte, which can have an ASCII value, from being visited as a character of
            // its own.
            visit(static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(text[++i])));
        } else {
            visit(static_cast<std::uint16_t>(byte));
        }
    }
}

} // namespace

DialogPainter::DialogPainter()
{
    // With no font file glyphs_ stays null, which HasFace reports and the text methods test before
    // drawing.
    if (const std::optional<std::string> file = FindJapaneseFontFile()) {
        std::string error;
        glyphs_ = GlyphCache::Open(*file, error);
    }
}

// Defined here because the header only declares GlyphCache, and unique_ptr needs the complete type
// to delete it.
DialogPainter::~DialogPainter() = default;

void DialogPainter::Dot(int x, int y, std::uint32_t colour)
{
    // Clips pixel by pixel, so glyphs, circles and dotted frames may reach past the surface
    // without checks of their own.
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
        return;
    // Rows are found by pitch, since a row in memory can be longer than width times the pixel
    // size.
    auto* row = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const SDL_PixelFormat* format = surface_->format;
    const Uint32 pixel = SDL_MapRGB(format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
    switch (format->BytesPerPixel) {
    case 4: reinterpret_cast<Uint32*>(row)[x] = pixel; break;
    case 2: reinterpret_cast<Uint16*>(row)[x] = static_cast<Uint16>(pixel); break;
    default: break;
    }
}

void DialogPainter::Fill(int x, int y, int width, int height, std::uint32_t colour)
{
    if (surface_ == nullptr)
        return;
    // SDL_FillRect clips the rectangle to the surface, so no bounds test is needed here.
    SDL_Rect rect{x, y, width, height};
    SDL_FillRect(surface_, &rect, SDL_MapRGB(surface_->format, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
}

void DialogPainter::Frame(int x, int y, int width, int height, std::uint32_t colour)
{
    Fill(x, y, width, 1, colour);
    // The border lies inside the rectangle: y 5 with height 10 puts the bottom line on row 14.
    Fill(x, y + height - 1, width, 1, colour);
    Fill(x, y, 1, height, colour);
    Fill(x + width - 1, y, 1, height, colour);
}

void DialogPainter::DottedFrame(int x, int y, int width, int height)
{
    for (int i = 0; i < width; i += 2) {
        Dot(x + i, y, kInk);
        Dot(x + i, y + height - 1, kInk);
    }
    for (int i = 0; i < height; i += 2) {
        Dot(x, y + i, kInk);
        Dot(x + width - 1, y + i, kInk);
    }
}

void DialogPainter::Circle(int centreX, int centreY, int radius, std::uint32_t colour, bool filled)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Squared distances save a root. For radius 6 the disc takes values up to 36, and the
            // ring only those above 25, which leaves a line about one pixel thick.
            const int distance = dx * dx + dy * dy;
            const bool inside = distance <= radius * radius;
            const bool onEdge = inside && distance > (radius - 1) * (radius - 1);
            if (filled ? inside : onEdge)
                Dot(centreX + dx, centreY + dy, colour);
        }
}

int DialogPainter::TextWidth(std::string_view cp932Text)
{
    if (!glyphs_)
        return 0;
    int width = 0;
    ForEachCode(cp932Text, [&](std::uint16_t code) {
        // Uses the same height and mode as Text, so centred captions and focus frames match what
        // is drawn.
        width += glyphs_->Glyph(kTextHeight, code, GlyphMode::Monochrome).advance;
    });
    return width;
}

void DialogPainter::Text(int x, int y, std::string_view cp932Text, std::uint32_t colour)
{
    if (!glyphs_)
        return;
    int pen = x;
    ForEachCode(cp932Text, [&](std::uint16_t code) {
        const GlyphBitmap& glyph = glyphs_->Glyph(kTextHeight, code, GlyphMode::Monochrome);
        // The bitmap is placed by left and top, counted from the pen and the top of the line.
        // Values from 128 up become full ink and lower ones leave the background, with no
        // blending.
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                if (glyph.At(column, row) >= 128)
                    Dot(pen + glyph.left + column, y + glyph.top + row, colour);
        pen += glyph.advance;
    });
}

void DialogPainter::WrappedText(int x, int y, int width, std::string_view cp932Text, std::uint32_t colour)
{
    if (!glyphs_)
        return;
    int penX = x;
    int penY = y;
    ForEachCode(cp932Text, [&](std::uint16_t code) {
        const GlyphBitmap& glyph = glyphs_->Glyph(kTextHeight, code, GlyphMode::Monochrome);
        // Breaks before a glyph that would cross the right edge: at width 30 with advances of 12,
        // the third glyph wraps because 24 + 12 > 30. The second test keeps a glyph wider than the
        // whole width from leaving an empty line above it.
        if (penX + glyph.advance > x + width && penX > x) {
            penX = x;
            penY += kTextHeight + 2;
        }
        for (int row = 0; row < glyph.height; ++row)
            for (int column = 0; column < glyph.width; ++column)
                if (glyph.At(column, row) >= 128)
                    Dot(penX + glyph.left + column, penY + glyph.top + row, colour);
        penX += glyph.advance;
    });
}

void DialogPainter::DrawControl(const DialogControl& control)
{
    using Kind = DialogControl::Kind;
    // Centres one line of text: height 23 puts it 5 pixels down. A control lower than the text
    // starts it at the top edge.
    const int textY = control.y + std::max(0, (control.height - kTextHeight) / 2);
    switch (control.kind) {
    case Kind::PushButton:
    case Kind::DefaultPushButton: {
        Fill(control.x, control.y, control.width, control.height, kButtonFace);
        // Focus gives a plain button the same edge as the default one; the second frame, one pixel
        // further in, makes that edge two pixels thick.
        const bool strong = control.kind == Kind::DefaultPushButton || control.focused;
        Frame(control.x, control.y, control.width, control.height, strong ? kDefaultEdge : kButtonEdge);
        if (strong)
            Frame(control.x + 1, control.y + 1, control.width - 2, control.height - 2, kDefaultEdge);
        const int textWidth = TextWidth(control.cp932Text);
        Text(control.x + (control.width - textWidth) / 2, textY, control.cp932Text, kInk);
        if (control.focused)
            DottedFrame(control.x + 3, control.y + 3, control.width - 6, control.height - 6);
        break;
    }
    case Kind::RadioButton: {
        const int radius = kMarkSize / 2;
        const int centreY = control.y + control.height / 2;
        // The order matters: the white disc goes first, then the ring, then the dot, as each
        // covers part of what is below it.
        Circle(control.x + radius, centreY, radius, kWhite, true);
        Circle(control.x + radius, centreY, radius, kMarkEdge, false);
        if (control.checked)
            Circle(control.x + radius, centreY, radius / 2, kInk, true);
        Text(control.x + kMarkSize + 4, textY, control.cp932Text, kInk);
        // The focus frame goes round the label and not the mark, two pixels clear at the sides and
        // one above and below.
        if (control.focused)
            DottedFrame(control.x + kMarkSize + 2, textY - 1, TextWidth(control.cp932Text) + 4, kTextHeight + 2);
        break;
    }
    case Kind::CheckBox: {
        const int top = control.y + (control.height - kMarkSize) / 2;
        Fill(control.x, top, kMarkSize, kMarkSize, kWhite);
        Frame(control.x, top, kMarkSize, kMarkSize, kMarkEdge);
        // The mark is a solid 6-pixel square, three pixels in from each side of the box.
        if (control.checked)
            Fill(control.x + 3, top + 3, kMarkSize - 6, kMarkSize - 6, kInk);
        Text(control.x + kMarkSize + 4, textY, control.cp932Text, kInk);
        if (control.focused)
            DottedFrame(control.x + kMarkSize + 2, textY - 1, TextWidth(control.cp932Text) + 4, kTextHeight + 2);
        break;
    }
    case Kind::GroupBox: {
        // Starts half a text line down, so the top edge runs level with the middle of the caption.
        Frame(control.x, control.y + kTextHeight / 2, control.width, control.height - kTextHeight / 2, kGroupEdge);
        const int textWidth = TextWidth(control.cp932Text);
        // Wipes the edge behind the caption, two pixels wider than the text on both sides. It has
        // to come after the frame and before the text.
        Fill(control.x + 6, control.y, textWidth + 4, kTextHeight, kFace);
        Text(control.x + 8, control.y, control.cp932Text, kInk);
        break;
    }
    case Kind::StaticText:
        WrappedText(control.x, control.y, control.width, control.cp932Text, kInk);
        break;
    case Kind::Picture:
        break; // no image
    }
}

void DialogPainter::Paint(SDL_Surface* surface, const std::vector<DialogControl>& controls)
{
    surface_ = surface;
    // Dot writes to the pixel memory directly, which SDL allows for such surfaces only between
    // lock and unlock.
    if (SDL_MUSTLOCK(surface))
        SDL_LockSurface(surface);
    Fill(0, 0, surface->w, surface->h, kFace);
    for (const DialogControl& control : controls)
        DrawControl(control);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    // The surface belongs to the caller and may be gone before the next call, so the pointer is
    // not kept.
    surface_ = nullptr;
}

} // namespace platform
