/*
 * Keeps the armed names in one process-wide set behind one mutex, so a test may arm on one thread
 * while another asks.
 */
#include "platform/display/FaultPoints.h"

#include <mutex>
#include <set>
#include <string>

namespace platform {

namespace {

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

// The transparent std::less<> lets find compare a string_view without building a string.
std::set<std::string, std::less<>>& Armed()
{
    static std::set<std::string, std::less<>> armed;
    return armed;
}

} // namespace

bool DisplayFaultArmed(std::string_view operation)
{
    std::lock_guard<std::mutex> hold(Lock());
    return !Armed().empty() && Armed().find(operation) != Armed().end();
}

void ArmDisplayFaultForTesting(std::string_view operation)
{
    std::lock_guard<std::mutex> hold(Lock());
    Armed().emplace(operation);
}

void DisarmDisplayFaultsForTesting()
{
    std::lock_guard<std::mutex> hold(Lock());
    Armed().clear();
}

} // namespace platform
