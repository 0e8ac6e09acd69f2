/*
 * Both functions take their settings from the environment at each call and keep no state, so a
 * missing or malformed variable simply gives the fallback or false.
 */
#include "platform/testplay/ToolNotifier.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

int ShowCommandFromEnvironment(int fallback)
{
    const char* text = std::getenv("PLAYER_SHOW_COMMAND");
    if (text == nullptr || *text == '\0')
        return fallback;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number: "5" gives 5, "5x" stops at the x and gives the fallback.
    // The range is tested while the value is still a long, before the cast could change it.
    if (errno != 0 || *end != '\0' || value < -2147483647L || value > 2147483647L)
        return fallback;
    return static_cast<int>(value);
}

bool NotifyTool(std::int32_t kind, std::int32_t value)
{
    const char* path = std::getenv("PLAYER_TOOL_SOCKET");
    if (path == nullptr || *path == '\0')
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path that just fills sun_path is refused too, as strcpy also writes the closing zero.
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    std::strcpy(address.sun_path, path);

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const std::int32_t datagram[3] = {kind, 4, value};
    const ssize_t sent = ::sendto(fd, datagram, sizeof datagram, MSG_DONTWAIT | MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ::close(fd);
    return sent == static_cast<ssize_t>(sizeof datagram);
}

} // namespace platform
