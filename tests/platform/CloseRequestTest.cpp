/*
 * Checks that close requests reach the attached sink, or wait until one is attached. The state is
 * shared by the process, so each test resets it first, and again at the end because its sink
 * refers to a local counter.
 */
#include "platform/CloseRequest.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(CloseRequest, ARequestBeforeTheWindowExistsIsDeliveredWhenItAttaches)
{
    platform::ResetCloseRequestForTesting();
    std::atomic<int> posted{0};
    platform::RequestClose();
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_EQ(posted, 0);
    platform::AttachCloseSink([&] { ++posted; });
    EXPECT_EQ(posted, 1);
    platform::AttachCloseSink([&] { ++posted; });
    EXPECT_EQ(posted, 1) << "a delivered request is not delivered again";
    platform::ResetCloseRequestForTesting();
}

TEST(CloseRequest, RequestsFromManyThreadsAllReachTheSink)
{
    platform::ResetCloseRequestForTesting();
    std::atomic<int> posted{0};
    platform::AttachCloseSink([&] { ++posted; });
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([] {
            for (int j = 0; j < 100; ++j)
                platform::RequestClose();
        });
    for (auto& thread : threads)
        thread.join();
    // 8 threads with 100 requests each give 800, so requests made while a sink is attached must
    // not be merged.
    EXPECT_EQ(posted, 800);
    platform::ResetCloseRequestForTesting();
}
