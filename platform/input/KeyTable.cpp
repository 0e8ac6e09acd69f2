#include "platform/input/KeyTable.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

// Written by one thread, read by others; a relaxed flag per key is all a poll needs.
std::array<std::atomic<std::uint8_t>, kVirtualKeyCount> heldKeys{};

bool InRange(int virtualKey)
{
    return virtualKey >= 0 && virtualKey < kVirtualKeyCount;
}

} // namespace

void SetKeyHeld(int virtualKey, bool held)
{
    if (InRange(virtualKey)) {
        heldKeys[virtualKey].store(held ? 1 : 0, std::memory_order_relaxed);
    }
}

bool IsKeyHeld(int virtualKey)
{
    return InRange(virtualKey) && heldKeys[virtualKey].load(std::memory_order_relaxed) != 0;
}

void ReleaseAllKeys()
{
    for (auto& key : heldKeys) {
        key.store(0, std::memory_order_relaxed);
    }
}

std::int16_t GetAsyncKeyState(int virtualKey)
{
    return IsKeyHeld(virtualKey) ? static_cast<std::int16_t>(0x8000) : 0;
}

} // namespace platform
