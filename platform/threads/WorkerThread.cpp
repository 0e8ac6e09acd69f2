/*
 * Runs a routine on its own thread and lets another thread hold it still at points the routine
 * chooses. RequestPark raises parkRequested_, the worker answers with parked_ in ParkPoint, and
 * Release lowers the request to let it go on. Both flags are guarded by parkLock_, and
 * parkChanged_ announces changes in either direction.
 */
#include "platform/threads/WorkerThread.h"

#include <chrono>
#include <system_error>

namespace platform {

namespace {
thread_local WorkerThread* currentWorker = nullptr;
}

WorkerThread* WorkerThread::Current()
{
    return currentWorker;
}

void ParkIfRequested()
{
    if (WorkerThread* worker = WorkerThread::Current())
        worker->ParkPoint();
}

WorkerThread::~WorkerThread()
{
    if (thread_.joinable()) {
        // Released before the quit is posted: a parked worker sleeps on parkChanged_ and would
        // never get to read WM_QUIT, so join would hang.
        Release();
        PostQuit(0);
        thread_.join();
    }
}

bool WorkerThread::Start(std::function<void()> routine)
{
    if (thread_.joinable())
        return false;
    queue_.Reopen();
    // Cleared before the thread exists, so a routine that returns at once cannot have its end
    // overwritten.
    ended_ = false;
    {
        std::lock_guard guard(parkLock_);
        parkRequested_ = false;
        parked_ = false;
    }
    try {
        thread_ = std::thread([this, routine = std::move(routine)] {
            currentWorker = this;
            queue_.BindToCurrentThread();
            routine();
            {
                // ended_ is atomic, yet set under the lock so that RequestPark cannot test it,
                // miss the notify and then sleep.
                std::lock_guard guard(parkLock_);
                ended_ = true;
            }
            parkChanged_.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    started_ = true;
    return true;
}

void WorkerThread::Close()
{
    if (thread_.joinable())
        thread_.join();
    started_ = false;
}

bool WorkerThread::RequestPark(std::chrono::milliseconds limit)
{
    // The handle flag, not the thread object: the owner may be starting or closing the thread. A
    // worker that an owner parked first cannot change it meanwhile.
    if (!started_.load())
        return true;
    MessageQueue* own = CurrentThreadQueue();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock guard(parkLock_);
    // A worker still waking from the last Release has parked_ set and counts as parked at once;
    // the renewed request keeps it in its wait.
    parkRequested_ = true;
    // A worker blocked in a send to this thread reaches its safe point only after the send.
    while (!parked_ && !ended_) {
        if (std::chrono::steady_clock::now() >= deadline) {
            parkRequested_ = false;
            guard.unlock();
            parkChanged_.notify_all();
            return false;
        }
        if (own != nullptr) {
            // Unlocked while handlers run, because the worker needs parkLock_ to report itself
            // parked.
            guard.unlock();
            own->ServeSent();
            guard.lock();
        }
        // Short slices, since a message sent to this thread does not signal parkChanged_ and must
        // be served by the next round.
        parkChanged_.wait_for(guard, std::chrono::milliseconds(1), [&] { return parked_ || ended_; });
    }
    return true;
}

bool WorkerThread::Release()
{
    {
        std::lock_guard guard(parkLock_);
        parkRequested_ = false;
    }
    parkChanged_.notify_all();
    return true;
}

void WorkerThread::ParkPoint()
{
    std::unique_lock guard(parkLock_);
    if (!parkRequested_)
        return;
    parked_ = true;
    parkChanged_.notify_all();
    parkChanged_.wait(guard, [&] { return !parkRequested_; });
    parked_ = false;
}

bool WorkerThread::IsParked() const
{
    std::lock_guard guard(parkLock_);
    return parked_;
}

} // namespace platform
