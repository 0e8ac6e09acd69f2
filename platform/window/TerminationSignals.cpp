/*
 * Keeps a count of signals in the handler and compares it on the window thread with the count last
 * seen.
 */
#include "platform/window/TerminationSignals.h"

#include <atomic>
#include <csignal>

namespace platform {

namespace {

std::atomic<unsigned> received{0};
unsigned taken = 0;

extern "C" void CountSignal(int)
{
    received.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

void InstallTerminationSignals()
{
    struct sigaction action {};
    action.sa_handler = CountSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TakeTerminationSignal()
{
    const unsigned now = received.load(std::memory_order_relaxed);
    if (now == taken)
        return false;
    // Taking over the whole count merges signals: three between two calls give one true, then
    // false.
    taken = now;
    return true;
}

} // namespace platform
