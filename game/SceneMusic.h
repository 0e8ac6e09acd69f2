#pragma once
// The first thing every scene's Init does: the scene's music file for its track, then WM_USER+2 to the main
// window, which starts it by the music rule.
// (Kept apart from the scenes: the music manager's track names and the game progress's music slot
// names cannot meet in one source file.)
void SetSceneMusic(int track, int channel, const char* fileName);
// WM_USER+2 alone: the track's music, whose file is already set, starts again by the music rule.
void ResumeSceneMusic(int track, int channel);
