#pragma once
// One message queue per thread that pumps, shaped like the Windows queues the game code was written
// for. Posted messages wait in order; a sent message blocks its sender until the owning thread has
// run the handler; a thread's WM_QUIT is a flag that its own message check reads, so it is never
// lost, even when set before the thread took its first look.
//
// The owning thread serves sent messages in every look at its queue (Peek, Get, Wait, ServeSent), so
// a worker blocked in Send is released while the owner waits for anything, the worker's end included.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace platform {

struct WindowMessage {
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Runs one message on the owning thread and gives its result (the window procedure).
using MessageHandler = std::function<std::intptr_t(const WindowMessage&)>;

// Where the window thread's events come from besides the queue (the SDL event pump). Pump turns
// pending events into posted messages; WaitForEvents sleeps until an event or a Wake arrives, or the
// timeout passes; Wake may be called from any thread.
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void Pump(class MessageQueue& queue) = 0;
    virtual void WaitForEvents(int timeoutMs) = 0;
    virtual void Wake() = 0;
};

class MessageQueue {
public:
    MessageQueue() = default;
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The calling thread becomes the owner: it alone takes messages and runs sent ones.
    void BindToCurrentThread();
    [[nodiscard]] bool IsOwnerThread() const;

    // Handler for sent messages (posted ones are returned by Peek/Get for the owner to dispatch).
    void SetHandler(MessageHandler handler);
    void SetEventSource(EventSource* source);

    // Any thread. False once the queue no longer accepts messages (its window is gone).
    bool Post(const WindowMessage& message);
    // Any thread. From the owner the handler runs at once; from another thread the caller blocks
    // until the owner has run it. 0 when the queue is closed or has no handler.
    std::intptr_t Send(const WindowMessage& message);
    // Any thread: the queue's next look returns WM_QUIT with this exit code once no posted message
    // is left before it.
    void PostQuit(int exitCode);
    [[nodiscard]] bool QuitPosted() const;

    // Owner only. Serves sent messages, then takes the next posted message (or WM_QUIT) without
    // waiting. Taking WM_QUIT clears the flag, as the system queue does.
    bool Peek(WindowMessage& out);
    // Owner only. As Peek, waiting as long as needed.
    void Get(WindowMessage& out);
    // Owner only. Serves sent messages and returns when a posted message or WM_QUIT is ready, or
    // after timeoutMs (negative: no limit).
    void Wait(int timeoutMs = -1);
    // Owner only. Runs every sent message that waits; returns how many ran.
    int ServeSent();

    // No more posts or sends are accepted; posted messages still waiting are dropped and senders
    // still waiting get 0. WM_QUIT still works.
    void Close();
    // For the next run of the same queue object (tests, a restarted worker).
    void Reopen();

private:
    struct PendingSend {
        WindowMessage message;
        std::intptr_t result = 0;
        bool done = false;
    };

    bool ReadyLocked() const { return !posted_.empty() || quit_ || !sent_.empty(); }
    void WakeOwner();

    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::deque<WindowMessage> posted_;
    std::deque<PendingSend*> sent_;
    MessageHandler handler_;
    EventSource* source_ = nullptr;
    std::thread::id owner_;
    std::atomic<bool> quit_{false};
    int quitCode_ = 0;
    bool closed_ = false;
};

// The queue of the calling thread, when it has bound one (nullptr otherwise).
[[nodiscard]] MessageQueue* CurrentThreadQueue();

// The one window is reached through its thread's queue; a null handle reaches nothing.
using WindowHandle = MessageQueue*;
bool PostMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t SendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

} // namespace platform
