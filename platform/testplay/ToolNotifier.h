#pragma once
// Test play: the construction tool starts the player with the show command 5 and listens for two
// notifications. On Linux the show command comes from PLAYER_SHOW_COMMAND, and the tool listens on a
// Unix datagram socket whose path is in PLAYER_TOOL_SOCKET. Each notification is one datagram of
// 12 bytes, three 32-bit integers in the machine's order: kind (1 started, 0 ended), size (4) and
// value. No socket, no tool: nothing is delivered and the player goes on; it never blocks.
#include <cstdint>

namespace platform {

// The show command the tool gave (PLAYER_SHOW_COMMAND), or fallback when unset or unreadable.
[[nodiscard]] int ShowCommandFromEnvironment(int fallback);

inline constexpr std::int32_t kToolNotifyEnded = 0;
inline constexpr std::int32_t kToolNotifyStarted = 1;

// True when the datagram was delivered.
bool NotifyTool(std::int32_t kind, std::int32_t value);

} // namespace platform
