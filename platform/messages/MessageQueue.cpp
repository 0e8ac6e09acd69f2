/*
 * Two lists and a quit flag under one mutex carry all traffic to a thread. Post appends a copy of
 * the message, while Send queues the address of a record and sleeps until the owner has filled in
 * its result. Each look by the owner goes in a fixed order: pump the event source, run sent
 * messages, take the oldest posted one, and only then report the quit. Handlers and the event
 * source are called with the mutex released, since both may come back into the queue.
 */
#include "platform/messages/MessageQueue.h"

#include "platform/WinConstants.h"

#include <chrono>

namespace platform {

namespace {
thread_local MessageQueue* boundQueue = nullptr;
}

MessageQueue* CurrentThreadQueue()
{
    return boundQueue;
}

bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return window != nullptr && window->Post({message, wParam, lParam});
}

std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    return window != nullptr ? window->Send({message, wParam, lParam}) : 0;
}

MessageQueue::~MessageQueue()
{
    Close();
    // A thread that has bound another queue meanwhile keeps that binding.
    if (boundQueue == this)
        boundQueue = nullptr;
}

void MessageQueue::BindToCurrentThread()
{
    std::lock_guard guard(lock_);
    owner_ = std::this_thread::get_id();
    boundQueue = this;
}

bool MessageQueue::IsOwnerThread() const
{
    // Before the first bind owner_ is the default id, which equals no running thread's, so the
    // answer is false.
    std::lock_guard guard(lock_);
    return owner_ == std::this_thread::get_id();
}

void MessageQueue::SetHandler(MessageHandler handler)
{
    std::lock_guard guard(lock_);
    handler_ = std::move(handler);
}

void MessageQueue::SetEventSource(EventSource* source)
{
    std::lock_guard guard(lock_);
    source_ = source;
}

// The caller must have let go of lock_, which is taken here again. The notify reaches an owner
// asleep on changed_, Wake one asleep in its event source.
void MessageQueue::WakeOwner()
{
    changed_.notify_all();
    EventSource* source = nullptr;
    {
        std::lock_guard guard(lock_);
        if (owner_ != std::this_thread::get_id())
            source = source_; // the owner posting to itself is awake already
    }
    if (source != nullptr)
        source->Wake();
}

bool MessageQueue::Post(const WindowMessage& message)
{
    {
        std::lock_guard guard(lock_);
        if (closed_)
            return false;
        posted_.push_back(message);
    }
    WakeOwner();
    return true;
}

std::intptr_t MessageQueue::Send(const WindowMessage& message)
{
    std::unique_lock guard(lock_);
    if (closed_ || !handler_)
        return 0;
    if (owner_ == std::this_thread::get_id()) {
        // Run from a copy and unlocked, the handler may itself post, send or set another handler.
        MessageHandler handler = handler_;
        guard.unlock();
        return handler(message);
    }
    // The record lives on the sender's stack, so Send may not return before ServeSent or Close has
    // set done.
    PendingSend pending{message};
    sent_.push_back(&pending);
    guard.unlock();
    WakeOwner();
    guard.lock();
    changed_.wait(guard, [&] { return pending.done; });
    return pending.result;
}

void MessageQueue::PostQuit(int exitCode)
{
    {
        std::lock_guard guard(lock_);
        quitCode_ = exitCode;
        quit_ = true;
    }
    WakeOwner();
}

bool MessageQueue::QuitPosted() const
{
    return quit_.load();
}

int MessageQueue::ServeSent()
{
    int served = 0;
    std::unique_lock guard(lock_);
    while (!sent_.empty()) {
        PendingSend* pending = sent_.front();
        // Taken off before the handler runs, so that a nested look at the queue from inside the
        // handler cannot run the same message twice.
        sent_.pop_front();
        MessageHandler handler = handler_;
        guard.unlock();
        const std::intptr_t result = handler ? handler(pending->message) : 0;
        guard.lock();
        pending->result = result;
        pending->done = true;
        ++served;
        // Senders share changed_ and each tests its own done, so all must be woken for the right
        // one to go on.
        changed_.notify_all();
    }
    return served;
}

bool MessageQueue::Peek(WindowMessage& out)
{
    EventSource* source = nullptr;
    {
        std::lock_guard guard(lock_);
        source = source_;
    }
    if (source != nullptr)
        source->Pump(*this);
    ServeSent();
    std::lock_guard guard(lock_);
    if (!posted_.empty()) {
        out = posted_.front();
        posted_.pop_front();
        return true;
    }
    if (quit_) {
        quit_ = false;
        out = WindowMessage{WM_QUIT, static_cast<std::uintptr_t>(quitCode_), 0};
        return true;
    }
    return false;
}

void MessageQueue::Get(WindowMessage& out)
{
    while (!Peek(out))
        Wait();
}

void MessageQueue::Wait(int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        ServeSent();
        EventSource* source = nullptr;
        {
            std::unique_lock guard(lock_);
            if (!posted_.empty() || quit_)
                return;
            source = source_;
            if (source == nullptr) {
                // A send that slipped in after ServeSent above is run before any sleep.
                if (!sent_.empty())
                    continue;
                if (timeoutMs < 0) {
                    changed_.wait(guard, [&] { return ReadyLocked(); });
                } else if (!changed_.wait_until(guard, deadline, [&] { return ReadyLocked(); })) {
                    return;
                }
                if (!sent_.empty())
                    continue;
                return;
            }
        }
        // The window thread sleeps in the event source, which posts and sends wake.
        int slice = -1;
        if (timeoutMs >= 0) {
            // Whole milliseconds: with 0.6 ms left this gives 0 and the wait ends. With an event
            // source, a timeout of 0 therefore returns here without pumping.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return;
            slice = static_cast<int>(left);
        }
        source->WaitForEvents(slice);
        source->Pump(*this);
        if (timeoutMs >= 0 && Clock::now() >= deadline) {
            ServeSent();
            return;
        }
    }
}

// Sends already taken by ServeSent are no longer in the list and still get their handler's result.
void MessageQueue::Close()
{
    {
        std::lock_guard guard(lock_);
        closed_ = true;
        posted_.clear(); // messages to a window that is gone are lost
        for (PendingSend* pending : sent_) {
            pending->result = 0;
            pending->done = true;
        }
        sent_.clear();
    }
    changed_.notify_all();
}

// The handler, the event source and the owner stay as they were.
void MessageQueue::Reopen()
{
    std::lock_guard guard(lock_);
    closed_ = false;
    quit_ = false;
    posted_.clear();
}

} // namespace platform
