#pragma once
// The boxes through which every subsystem speaks to the user.
#include "base/TextFormat.h"

#include <cstddef>
#include <functional>

// A box with the given button set; returns the button pressed (IDOK, IDYES, ...). In full screen the
// graphics layer shows its own box instead of the system one.
int ShowMessageBox(const char* text, const char* caption, unsigned type);

// The full-screen box of the graphics layer, installed while it runs full screen.
void SetFullScreenMessageBox(std::function<int(const char*, const char*, unsigned)> box);

// ShowMessageBox(text, "エラー", OK).
void ErrorBox(const char* text);
// The bytes a formatted box text may take.
inline constexpr std::size_t kBoxBuffer = 1024;

// Formats into kBoxBuffer bytes, then ErrorBox.
void ErrorBoxF(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);
// "メモリが不足しています！", then the close request. Every allocation failure ends here.
void OutOfMemory();
