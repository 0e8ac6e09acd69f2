#pragma once
// A worker thread as the game code knows one: started with a routine, polled for its end, closed
// (joined) by its owner, told to quit through its own message queue, and parked at safe points
// while the window thread changes game data.
//
// Parking is cooperative: RequestPark raises the request and waits until the worker has reached a
// safe point (ParkPoint) or ended; the worker then sleeps there until Release. Nothing is stopped
// in the middle of a function, so no lock the worker holds (the heap's included) can be left held.
#include "platform/messages/MessageQueue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread(); // joins a thread still running (after asking it to quit)
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Starts routine on a new thread with its own message queue. False when the system refuses
    // a thread, or one still runs (it must be closed first).
    bool Start(std::function<void()> routine);

    // A thread was started and not closed yet (the handle is set). Any thread.
    [[nodiscard]] bool IsStarted() const { return started_.load(); }
    // The routine has returned (polling the handle). Any thread.
    [[nodiscard]] bool HasEnded() const { return ended_.load(); }
    // Waits for the end and releases the thread (closing the handle). The owner only.
    void Close();

    // The worker's own queue: WM_QUIT and posted messages reach it here.
    [[nodiscard]] MessageQueue& Queue() { return queue_; }
    void PostQuit(int exitCode = 0) { queue_.PostQuit(exitCode); }

    // Window thread: asks the worker to park and waits until it is parked or has ended, running
    // messages sent to the waiting thread's queue meanwhile. True when it is parked or no thread
    // runs; false when it reached no safe point within the limit (the request is then withdrawn,
    // so a worker without a safe point cannot hang the window).
    static constexpr std::chrono::milliseconds kParkLimit{2000};
    bool RequestPark(std::chrono::milliseconds limit = kParkLimit);
    // Window thread: lets a parked worker go on. True when no thread runs.
    bool Release();

    // The worker itself, at a safe point: parks while a park is requested.
    void ParkPoint();
    [[nodiscard]] bool IsParked() const;

    // The worker object whose routine runs on the calling thread (nullptr on other threads).
    [[nodiscard]] static WorkerThread* Current();

private:
    MessageQueue queue_;
    std::thread thread_;
    std::atomic<bool> started_{false};
    std::atomic<bool> ended_{false};

    mutable std::mutex parkLock_;
    std::condition_variable parkChanged_;
    bool parkRequested_ = false;
    bool parked_ = false;
};

// The calling worker's safe point; nothing on a thread that is not a worker.
void ParkIfRequested();

} // namespace platform
