#include "threads/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "support/thread_start_failure.h"
#include "text/app_error.h"

namespace {

using namespace std::chrono_literals;

// Waits until asked to stop; true when asked. The minute is only there so that a stop
// that never comes fails the test instead of hanging it.
bool AwaitStop(std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; });
    return stop.stop_requested();
}

TEST(RunInParallel, EveryTaskRunsOnceAndTheLastTickSeesAllDone) {
    std::atomic<int> ran[5] = {};
    std::atomic<int> done = 0;
    int lastSeen = -1;
    EXPECT_TRUE(RunInParallel(5, [&](int i, std::stop_token) { ++ran[i]; ++done; },
                              [&] { lastSeen = done; return true; }, 1ms));
    for (const auto& r : ran) EXPECT_EQ(r, 1);
    EXPECT_EQ(lastSeen, 5);
}

TEST(RunInParallel, TheFirstErrorComesBackAndStopsTheOthers) {
    // Those after the failing one may not even start; every one that did is stopped.
    std::atomic<int> started = 0, stopped = 0;
    try {
        RunInParallel(4, [&](int i, std::stop_token stop) {
            if (i == 1) throw std::logic_error("part 1 failed");
            ++started;
            if (AwaitStop(stop)) ++stopped;
        });
        FAIL() << "no error came back";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "part 1 failed");
    }
    EXPECT_GE(started, 1);
    EXPECT_EQ(stopped, started);
}

TEST(RunInParallel, ATickThatSaysStopStopsTheTasksAndIsNotAnError) {
    std::atomic<int> stopped = 0;
    int ticks = 0;
    EXPECT_FALSE(RunInParallel(3, [&](int, std::stop_token stop) { stopped += AwaitStop(stop) ? 1 : 0; },
                               [&] { return ++ticks < 3; }, 1ms));
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(ticks, 3);
}

TEST(RunInParallel, ATickThatThrowsStopsTheTasksAndTheErrorComesBack) {
    EXPECT_THROW(RunInParallel(2, [](int, std::stop_token stop) { AwaitStop(stop); },
                               [] () -> bool { throw std::runtime_error("report failed"); }, 1ms),
                 std::runtime_error);
}

TEST(RunInParallel, AThreadThatCannotStartIsAnErrorNotAnAbort) {
    std::atomic<int> ran = 0;
    try {
        const ThreadsCannotStart noThreads;
        RunInParallel(3, [&](int, std::stop_token) { ++ran; });
        FAIL() << "no error came back";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find("("), std::string::npos) << "the system's reason is told";
    }
    EXPECT_EQ(ran, 0);
}

}  // namespace
