/*
 * Holds the one installed page runner and turns a sound asked for on a page's thread into a
 * request for the game thread.
 */
#include "game/EventPageRunner.h"

#include <atomic>

namespace {
std::atomic<EventPageRunner*> installedRunner{nullptr};
}

void SetEventPageRunner(EventPageRunner* runner)
{
    installedRunner = runner;
}

EventPageRunner* CurrentEventPageRunner()
{
    return installedRunner.load();
}

bool QueueSoundOfPage(int id)
{
    EventPageRunner* runner = CurrentEventPageRunner();
    if (runner == nullptr || !runner->OnPageThread())
        return false;
    runner->PostRequest(kRequestPlaySound, id, 0);
    return true;
}
