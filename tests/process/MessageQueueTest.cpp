// The per-thread message queues: order, blocking sends served in every wait, the quit flag.
#include "platform/WinConstants.h"
#include "platform/messages/MessageQueue.h"
#include "platform/threads/WorkerThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Used for the blocking sends, while WM_USER + 1 marks the plain posts, so a test can tell which
// of the two came out of the queue.
constexpr unsigned kAsk = WM_USER + 2;

} // namespace

TEST(MessageQueue, PostedMessagesArriveInOrderAndQuitComesLast)
{
    MessageQueue queue;
    queue.BindToCurrentThread();
    queue.Post({WM_USER + 1, 1, 0});
    // Put between the two posts to show that quit does not queue in line. The loop sees 1, then 2,
    // and WM_QUIT, noted as 0, only when no post is left.
    queue.PostQuit(7);
    queue.Post({WM_USER + 1, 2, 0});

    std::vector<unsigned> seen;
    WindowMessage message;
    while (queue.Peek(message)) {
        seen.push_back(message.message == WM_QUIT ? 0 : static_cast<unsigned>(message.wParam));
        if (message.message == WM_QUIT) {
            EXPECT_EQ(message.wParam, 7u);
        }
    }
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 2, 0}));
    EXPECT_FALSE(queue.QuitPosted()) << "taking WM_QUIT clears it";
}

TEST(MessageQueue, SendFromAWorkerBlocksUntilTheOwnerRanTheHandler)
{
    MessageQueue window;
    window.BindToCurrentThread();
    std::thread::id handledOn;
    window.SetHandler([&](const WindowMessage& message) {
        handledOn = std::this_thread::get_id();
        return static_cast<std::intptr_t>(message.wParam * 2);
    });

    std::atomic<bool> returned{false};
    std::intptr_t result = 0;
    std::thread worker([&] {
        result = window.Send({kAsk, 21, 0});
        returned = true;
        // Posted after Send has returned, to give Wait a reason to come back: serving a send alone
        // does not end the wait.
        window.Post({WM_USER + 1, 0, 0});
    });
    // The send is waiting: nothing runs it until this thread looks at its queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(returned.load());
    window.Wait(); // serves the send, then returns for the worker's post
    worker.join();
    EXPECT_TRUE(returned.load());
    // The handler's return value travels back to the sender: 21 * 2 = 42. The plain variable may
    // be read here because the worker has been joined.
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

TEST(MessageQueue, WaitServesSendsAndReturnsOnAPost)
{
    MessageQueue window;
    window.BindToCurrentThread();
    int handled = 0;
    window.SetHandler([&](const WindowMessage&) { return static_cast<std::intptr_t>(++handled); });
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            window.Send({kAsk, 0, 0});
        window.Post({WM_USER + 1, 0, 0});
    });
    WindowMessage message;
    // Get runs the five sends inside its own wait and hands out only the post. The handler
    // therefore runs on this thread, and handled needs no atomic.
    window.Get(message);
    worker.join();
    EXPECT_EQ(handled, 5);
    EXPECT_EQ(message.message, WM_USER + 1);
}

TEST(MessageQueue, SendOnTheOwnerThreadRunsTheHandlerAtOnce)
{
    MessageQueue window;
    window.BindToCurrentThread();
    window.SetHandler([](const WindowMessage&) { return std::intptr_t{5}; });
    // No other thread exists to serve this send. If it were queued like a worker's, the owner
    // would wait for itself and never return.
    EXPECT_EQ(window.Send({kAsk, 0, 0}), 5);
}

TEST(MessageQueue, ClosingReleasesWaitingSendersAndDropsPosts)
{
    MessageQueue window;
    window.BindToCurrentThread();
    window.SetHandler([](const WindowMessage&) { return std::intptr_t{1}; });
    window.Post({WM_USER + 1, 0, 0});
    std::atomic<std::intptr_t> result{-1};
    std::thread worker([&] { result = window.Send({kAsk, 0, 0}); });
    // The worker may reach Send before or after the first Close, and closing in a loop covers
    // both. The -1 means the send has not returned yet; once released it gives 0, not the
    // handler's 1.
    while (result.load() == -1) {
        window.Close();
        std::this_thread::yield();
    }
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(window.Post({WM_USER + 1, 0, 0}));
    WindowMessage message;
    EXPECT_FALSE(window.Peek(message)) << "messages to a window that is gone are lost";
    // Quit still passes through a closed queue, so a thread can leave its message loop after its
    // window is gone.
    window.PostQuit(0);
    ASSERT_TRUE(window.Peek(message));
    EXPECT_EQ(message.message, WM_QUIT);
}

TEST(MessageQueue, NullWindowReachesNothing)
{
    EXPECT_FALSE(PostMessage(nullptr, WM_CLOSE, 0, 0));
    EXPECT_EQ(SendMessage(nullptr, kAsk, 0, 0), 0);
}

TEST(WorkerThread, QuitPostedBeforeTheFirstLookIsNotLost)
{
    WorkerThread worker;
    std::atomic<bool> go{false};
    std::atomic<bool> sawQuit{false};
    ASSERT_TRUE(worker.Start([&] {
        // Holds the worker back until the quit is posted, so its first Peek certainly comes after
        // it.
        while (!go.load())
            std::this_thread::yield();
        WindowMessage message;
        while (!CurrentThreadQueue()->Peek(message))
            std::this_thread::yield();
        sawQuit = message.message == WM_QUIT;
    }));
    worker.PostQuit(0);
    go = true;
    // Waits for the thread's function to finish by itself, so Close cannot be what ended it.
    while (!worker.HasEnded())
        std::this_thread::yield();
    worker.Close();
    EXPECT_TRUE(sawQuit.load());
    EXPECT_FALSE(worker.IsStarted());
}
