/*
 * Checks the handover between a caller and FrameWorker: Wait blocks until the job given to Start
 * is done and rethrows what it threw, while a second Start and the destructor each wait for a
 * running job.
 */
#include "app/FrameWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace app {
namespace {

TEST(FrameWorkerTest, WaitReturnsOnceTheJobHasRunOnAnotherThread) {
    FrameWorker worker;
    int runs = 0;
    std::thread::id ranOn;
    for (int i = 0; i < 3; ++i) {
        worker.Start([&] {
            // The pause makes it likely that Wait is reached while the job still runs.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++runs;
            ranOn = std::this_thread::get_id();
        });
        worker.Wait();
        EXPECT_EQ(runs, i + 1);  // the job's writes are seen after Wait
    }
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST(FrameWorkerTest, AJobsFailureIsThrownByWaitAndTheWorkerGoesOn) {
    FrameWorker worker;
    worker.Start([] { throw std::runtime_error("update failed"); });
    EXPECT_THROW(worker.Wait(), std::runtime_error);
    worker.Wait();  // thrown once only
    bool ran = false;
    worker.Start([&] { ran = true; });
    worker.Wait();
    EXPECT_TRUE(ran);
}

TEST(FrameWorkerTest, StartingAgainOrClosingWaitsForTheRunningJob) {
    std::atomic<int> finished{0};
    {
        FrameWorker worker;
        auto slow = [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++finished;
        };
        worker.Start(slow);
        worker.Start(slow);  // after the first is done
        // At least 1, not exactly 1: the second job may have finished too.
        EXPECT_GE(finished.load(), 1);
    }
    // The worker was destroyed with its scope, so both jobs must be counted by now.
    EXPECT_EQ(finished.load(), 2);
}

}  // namespace
}  // namespace app
