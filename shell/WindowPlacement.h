#pragma once
// Where the window was when the program last closed: "user_data\Window.dat", the record
// {x, y, width, height, maximised} (32 bytes). Start-up puts the window back there, kept wholly on
// the screen; the window procedure saves it on close.
#include "data/DataRecord.h"

inline constexpr const char* kWindowPlacementPath = "user_data\\Window.dat";

class WindowPlacement : public DataRecord {
public:
    WindowPlacement();
    void RegisterFields(int32_t version) override;
    // Refuses (reports) a body that is not five fields and no strings.
    bool Load(DataFile& file) override;

    void Set(int x, int y, int width, int height, int maximised);

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;  // client area
    int32_t height = 0; // client area
    int32_t maximised = 0;
};

extern WindowPlacement TheWindowPlacement;

// Loads the file; 1 when it loaded. Missing or damaged: 0 and the record holds its defaults (all 0).
int LoadWindowPlacement(WindowPlacement& placement, const char* path = kWindowPlacementPath);

// The placement start-up applies on a screen of the given size.
struct FittedPlacement {
    int x = 0;
    int y = 0;
    bool resize = false; // the stored client size is taken
    int width = 0;
    int height = 0;
};

// A stored client size is taken only when wanted (a resizable window) and each side lies within
// 100 .. the screen's side; otherwise the current size stays. The position is then limited so that
// the whole outer window (client + frameWidth x frameHeight) is on the screen.
[[nodiscard]] FittedPlacement FitToScreen(const WindowPlacement& placement, int screenWidth, int screenHeight,
                                          int currentClientWidth, int currentClientHeight, int frameWidth,
                                          int frameHeight, bool takeStoredSize);
