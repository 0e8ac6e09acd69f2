#pragma once
// Start-up and shut-down as far as the process skeleton needs them: the window is shown and the
// frame is paced at 60 frames per second, with no scenes yet. The full start-up replaces this file.
bool InitGame(int showCommand);
void UnInitGame();
