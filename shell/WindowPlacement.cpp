/*
 * Describes the window record as five integers, loads it from disk and turns it into a position
 * and client size that suit the present screen. A failed load leaves zeros, which FitToScreen
 * turns into the top-left corner at the current client size, so callers need no separate path for
 * a missing file.
 */
#include "shell/WindowPlacement.h"

#include "shell/SettingsRecord.h"

#include <algorithm>

namespace {
constexpr int kMinimumSide = 100;
constexpr int32_t kFieldCount = 5;
} // namespace

WindowPlacement TheWindowPlacement;

WindowPlacement::WindowPlacement()
{
    RegisterFields(CurrentDataVersion);
}

void WindowPlacement::RegisterFields(int32_t)
{
    // The constructor has registered the fields once already, so the lists are emptied before they
    // are filled again.
    ClearFieldLists();
    AddField(&x);
    AddField(&y);
    AddField(&width);
    AddField(&height);
    AddField(&maximised);
}

bool WindowPlacement::Load(DataFile& file)
{
    return CheckFlatBody(file, kFieldCount) && LoadBody(file);
}

void WindowPlacement::Set(int newX, int newY, int newWidth, int newHeight, int newMaximised)
{
    x = newX;
    y = newY;
    width = newWidth;
    height = newHeight;
    maximised = newMaximised;
}

int LoadWindowPlacement(WindowPlacement& placement, const char* path)
{
    if (placement.LoadFromFile(path, 0) == 1)
        return 1;
    placement.Set(0, 0, 0, 0, 0);
    return 0;
}

FittedPlacement FitToScreen(const WindowPlacement& placement, int screenWidth, int screenHeight,
                            int currentClientWidth, int currentClientHeight, int frameWidth, int frameHeight,
                            bool takeStoredSize)
{
    FittedPlacement fitted;
    fitted.width = currentClientWidth;
    fitted.height = currentClientHeight;
    const bool sizeFits = placement.width >= kMinimumSide && placement.width <= screenWidth &&
                          placement.height >= kMinimumSide && placement.height <= screenHeight;
    if (takeStoredSize && sizeFits) {
        fitted.resize = true;
        fitted.width = placement.width;
        fitted.height = placement.height;
    }
    // With a 1920 wide screen, a 1280 client and a 16 frame, maxX is 624 and a stored x of 1800
    // becomes 624. A window larger than the screen would give a negative limit; the 0 keeps
    // clamp's bounds in order and puts the window at the edge.
    const int maxX = std::max(0, screenWidth - (fitted.width + frameWidth));
    const int maxY = std::max(0, screenHeight - (fitted.height + frameHeight));
    fitted.x = std::clamp(static_cast<int>(placement.x), 0, maxX);
    fitted.y = std::clamp(static_cast<int>(placement.y), 0, maxY);
    return fitted;
}
