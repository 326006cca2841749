/*
 * Checks work shared out over threads: RunInParallel runs numbered tasks while a tick function is
 * called at intervals and may end the run, and ForEachSliceInParallel splits a list into
 * consecutive ranges. A stop reaches a task only through its stop token, so the tasks here wait on
 * it. An error from a task, a tick or a failed thread start comes back as an exception to the
 * caller. The tests read what the tasks wrote only after the call has ended.
 */
#include "threads/parallel_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/thread_start_failure.h"
#include "text/app_error.h"

namespace {

using namespace std::chrono_literals;

// Waits until asked to stop; true when asked. The minute is only there so that a stop
// that never comes fails the test instead of hanging it.
bool AwaitStop(std::stop_token stop) {
    std::mutex mutex;
    // The _any form is needed because a plain condition_variable has no wait that takes a stop
    // token. Nothing notifies it and its predicate stays false, so only a stop or the timeout ends
    // the wait.
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    never.wait_for(lock, stop, std::chrono::minutes(1), [] { return false; });
    // The token is asked because wait_for returns the predicate's value, false in both cases.
    return stop.stop_requested();
}

TEST(RunInParallel, EveryTaskRunsOnceAndTheLastTickSeesAllDone) {
    std::atomic<int> ran[5] = {};
    std::atomic<int> done = 0;
    int lastSeen = -1;
    // Each tick overwrites lastSeen, so a final 5 proves that one more tick came after the last
    // task had finished.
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
    // A task that ran out its minute would count as started but not as stopped, so equal counts
    // mean the stop reached each one.
    EXPECT_EQ(stopped, started);
}

TEST(RunInParallel, ATickThatSaysStopStopsTheTasksAndIsNotAnError) {
    std::atomic<int> stopped = 0;
    int ticks = 0;
    // The tick returns true twice and false the third time, and must not be called again after
    // that. A wait on a token already stopped returns at once, so a task that starts late still
    // counts.
    EXPECT_FALSE(RunInParallel(3, [&](int, std::stop_token stop) { stopped += AwaitStop(stop) ? 1 : 0; },
                               [&] { return ++ticks < 3; }, 1ms));
    EXPECT_EQ(stopped, 3);
    EXPECT_EQ(ticks, 3);
}

TEST(RunInParallel, ATickThatThrowsStopsTheTasksAndTheErrorComesBack) {
    // Both tasks sit waiting, so the tick's error has to stop them first; otherwise the call could
    // not end before their minute was up.
    EXPECT_THROW(RunInParallel(2, [](int, std::stop_token stop) { AwaitStop(stop); },
                               [] () -> bool { throw std::runtime_error("report failed"); }, 1ms),
                 std::runtime_error);
}

TEST(RunInParallel, AThreadThatCannotStartIsAnErrorNotAnAbort) {
    std::atomic<int> ran = 0;
    try {
        // Lives inside the try block, so it is destroyed before the handler runs.
        const ThreadsCannotStart noThreads;
        RunInParallel(3, [&](int, std::stop_token) { ++ran; });
        FAIL() << "no error came back";
    } catch (const AppError& e) {
        EXPECT_NE(e.message().find("("), std::string::npos) << "the system's reason is told";
    }
    EXPECT_EQ(ran, 0);
}

// Every item once, in consecutive slices numbered in order, whatever the count.
TEST(ForEachSliceInParallel, SlicesCoverEveryItemOnceInOrder) {
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4097},
                                    std::size_t{1'000'003}}) {
        std::vector<std::atomic<int>> seen(count);
        // Each slice writes only its own element and the vector never grows, so plain pairs need
        // no lock. More than 64 slices would make at() throw.
        std::vector<std::pair<std::size_t, std::size_t>> bounds(64, {0, 0});
        const std::size_t slices = ForEachSliceInParallel(count, [&](std::size_t begin, std::size_t end, std::size_t slice) {
            bounds.at(slice) = {begin, end};
            for (std::size_t i = begin; i < end; ++i) ++seen[i];
        });
        // Even an empty list gives at least one slice, whose bounds are then 0 and 0.
        ASSERT_GE(slices, 1U);
        for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(seen[i], 1) << "item " << i << " of " << count;
        std::size_t expectedBegin = 0;
        // Each slice must begin where the one before ended, from 0 up to count, which rules out
        // gaps and overlaps.
        for (std::size_t slice = 0; slice < slices; ++slice) {
            EXPECT_EQ(bounds[slice].first, expectedBegin) << count;
            expectedBegin = bounds[slice].second;
        }
        EXPECT_EQ(expectedBegin, count);
        if (count > 100'000) {
            EXPECT_GT(slices, 1U) << "a long list is worth several threads";
        }
    }
}

// Whichever thread fails first, the error is the one a loop in order would have met first.
TEST(ForEachSliceInParallel, TheEarliestSlicesErrorComesBack) {
    // Which thread fails first varies with scheduling, so one round would prove little.
    for (int round = 0; round < 20; ++round) {
        try {
            ForEachSliceInParallel(1'000'000, [](std::size_t, std::size_t, std::size_t slice) {
                if (slice == 2) std::this_thread::sleep_for(1ms);  // the earlier failure comes later
                // With fewer than three slices nothing would throw, and the FAIL below would
                // report it.
                if (slice == 2 || slice >= 5) throw std::runtime_error("slice " + std::to_string(slice));
            });
            FAIL() << "no error came back";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "slice 2");
        }
    }
}

}  // namespace
