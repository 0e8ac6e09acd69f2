#pragma once
// Finding the face for the game's texts. The game asks Windows for "the default face of the
// Shift-JIS character set"; here fontconfig is asked for a font of the Japanese language that
// covers kana, kanji and full-width letters, never for a family name, so whatever Japanese font
// is installed serves (fonts-ipafont-gothic by default).
#include <optional>
#include <string>

namespace platform {

// The file of the Japanese face: the file named by PLAYER_FONT_FILE when it is set (tests pin
// their pixels with it), else fontconfig's best match. Fixed- or dual-width faces are preferred
// over proportional ones: every character of the game takes one cell. nullopt when none is found.
[[nodiscard]] std::optional<std::string> FindJapaneseFontFile();

// fontconfig's match alone (no environment override).
[[nodiscard]] std::optional<std::string> MatchJapaneseFontFile();

} // namespace platform
