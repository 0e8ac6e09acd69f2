/*
 * Picks one font file for the game's texts, from an environment variable or from fontconfig. The
 * fontconfig path builds a pattern from the language and the required characters, walks the sorted
 * candidates and rechecks each one's coverage, because sorting ranks fonts without guaranteeing a
 * full match.
 */
#include "platform/fonts/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// Characters a face must have for the game's texts: hiragana, katakana, kanji, the long vowel mark,
// punctuation and full-width letters and digits.
constexpr FcChar32 kRequired[] = {0x3042, 0x30A2, 0x6F22, 0x5B57, 0x30FC, 0x3001, 0x3002, 0xFF21, 0xFF10};

bool Covers(FcPattern* font)
{
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    for (FcChar32 c : kRequired) {
        if (!FcCharSetHasChar(charset, c)) {
            return false;
        }
    }
    return true;
}

bool OneCellWide(FcPattern* font)
{
    int spacing = FC_PROPORTIONAL;
    // A font without a spacing entry leaves the variable untouched and so counts as proportional.
    FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    return spacing == FC_MONO || spacing == FC_DUAL;
}

std::optional<std::string> FileOf(FcPattern* font)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr) {
        return std::nullopt;
    }
    return std::string(reinterpret_cast<const char*>(file));
}

} // namespace

std::optional<std::string> MatchJapaneseFontFile()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    FcPattern* pattern = FcPatternCreate();
    FcLangSet* langs = FcLangSetCreate();
    FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddLangSet(pattern, FC_LANG, langs);
    FcCharSet* charset = FcCharSetCreate();
    for (FcChar32 c : kRequired) {
        FcCharSetAddChar(charset, c);
    }
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    std::optional<std::string> best;
    std::optional<std::string> proportional;
    FcResult result = FcResultNoMatch;
    // FcFalse keeps fonts that add no new characters to earlier ones; trimming could drop a
    // fixed-width face listed behind a proportional one.
    if (FcFontSet* fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result)) {
        for (int i = 0; i < fonts->nfont && !best; ++i) {
            FcPattern* font = fonts->fonts[i];
            if (!Covers(font)) {
                continue;
            }
            if (OneCellWide(font)) {
                // If the file name is missing, best stays empty and the search goes on.
                best = FileOf(font);
            } else if (!proportional) {
                proportional = FileOf(font);
            }
        }
        // The chosen paths are already std::string copies, so they outlive the font set.
        FcFontSetDestroy(fonts);
    }
    FcCharSetDestroy(charset);
    FcLangSetDestroy(langs);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return best ? best : proportional;
}

std::optional<std::string> FindJapaneseFontFile()
{
    if (const char* file = std::getenv("PLAYER_FONT_FILE"); file != nullptr && *file != '\0') {
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error)) {
            return std::string(file);
        }
        // A set but unusable path gives no font; it does not fall back to fontconfig.
        return std::nullopt;
    }
    return MatchJapaneseFontFile();
}

} // namespace platform
