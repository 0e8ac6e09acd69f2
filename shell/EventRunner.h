#pragma once
// The player's page runner: each event page on thEvent with a frame loop of its own, paced by
// the frame gate at the configured frame rate whichever display back end runs, polling input as
// the frame driver does and presenting through the scene manager. The game thread waits in
// RunPage, serving the page's requests as they come (a condition wakes it; it never spins), and
// parks there when the window thread asks. Ownership of the game state passes to the page when
// its thread starts and back when it has been joined.
#include "game/EventPageRunner.h"

#include <condition_variable>
#include <mutex>

class EventRunner final : public EventPageRunner {
public:
    bool RunPage(const std::function<void()>& page, const std::function<void(const EventRequest&)>& serve) override;
    PageStep BeginStep() override;
    void EndStep() override;
    void PostRequest(int kind, int value, int extra) override;
    [[nodiscard]] bool OnPageThread() const override;

    // Window thread, at a close (after AppClosing is set): a running page is told to end. Taken
    // under the same lock as a page's start, so a page either starts before and is told, or sees
    // AppClosing and does not start.
    void RequestQuit();

private:
    void Wake();

    std::mutex startLock_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
};

// The runner of the player, installed by start-up.
[[nodiscard]] EventRunner& TheEventRunner();
