/*
 * Passes a start or end code with the caller's value to the tool notifier.
 */
#include "shell/TestPlay.h"

#include "platform/testplay/ToolNotifier.h"

void NotifyTestPlayStart(int value)
{
    platform::NotifyTool(platform::kToolNotifyStarted, value);
}

void NotifyTestPlayEnd(int value)
{
    platform::NotifyTool(platform::kToolNotifyEnded, value);
}
