#pragma once
// The mouse cursor's display count, kept as the system keeps it: each show raises it, each hide
// lowers it, and the cursor is visible while the count is 0 or more. The drawing layer hides it in
// full screen and shows it around message boxes. Changes of visibility go to a sink; the window
// thread installs one that applies them to the real cursor.
#include <functional>

namespace platform {

// Raises (show) or lowers the count by one and returns the new count. Any thread.
int ShowCursor(bool show);
[[nodiscard]] bool CursorVisible();

// Called with the new visibility each time it changes (and once with the current one at install).
// The sink runs on the thread whose ShowCursor changed it.
void SetCursorVisibilitySink(std::function<void(bool visible)> sink);

// Back to a count of 0 without telling any sink, for tests.
void ResetCursorCountForTesting();

} // namespace platform
