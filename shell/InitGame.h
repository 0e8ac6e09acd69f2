#pragma once
// Start-up and shut-down around the game thread: InitGame runs after the main window exists and
// before the game thread starts (folders, system data, "System.ini", the renderer with its start
// dialog, the screen-mode check, the graphics layer with its Direct3D to DirectDraw fallback, the
// window placement, fonts, sound, music, input, the database); UnInitGame releases what it started.
#include "shell/StartupLayers.h"

// The folders start-up makes when they are missing, in order.
inline constexpr const char* kStandardFolders[] = {
    "user_data", "data", "data\\database", "data\\stg", "data\\plt", "data\\wplt", "bmp",
    "bmp\\back", "bmp\\convert", "bmp\\plt", "wave", "wave\\SkillAndItem", "bgm",
};

inline constexpr const char* kSystemIniPath = "System.ini";
inline constexpr const char* kCustomKeyPath = "user_data\\CustomKey.dat";

// False stops the program: the reason was shown in a box (or the user cancelled the start dialog).
// The first form starts the player's own layers; the second the given ones, which must outlive
// UnInitGame (it releases through them). Either gives the scene manager the frame's steps, which
// UnInitGame takes back.
bool InitGame(int showCommand);
bool InitGame(int showCommand, const StartupLayers& layers);

// True when the last InitGame ended because the user chose "ゲーム中止" (not a failure).
[[nodiscard]] bool StartCancelledByUser();

// Releases what InitGame started; a repeated call does nothing.
void UnInitGame();
