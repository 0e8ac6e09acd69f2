#pragma once
// Named fault points of the display layers, for tests of the error paths: a test arms a name
// ("Direct3DCreate9", "CreateDevice", "SetDisplayMode", ...) and the operation of that name fails
// with its documented result until disarmed. All are off unless a test arms them.
#include <string_view>

namespace platform {

// True when the operation of this name is to fail now.
[[nodiscard]] bool DisplayFaultArmed(std::string_view operation);

void ArmDisplayFaultForTesting(std::string_view operation);
void DisarmDisplayFaultsForTesting();

} // namespace platform
