#pragma once
// The notifications to the construction tool during test play (called only while TestPlayMode).
void NotifyTestPlayStart(int value);
void NotifyTestPlayEnd(int value);
