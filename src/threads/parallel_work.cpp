#include "threads/parallel_work.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

// Below this a slice is not worth a thread; above it, the slices stay few enough that
// starting their threads costs little beside the work.
constexpr std::size_t kSliceItems = 4096;
constexpr std::size_t kMostSlices = 16;

class Run {
public:
    void Fail(std::exception_ptr error) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::move(error);
        }
        stop_.request_stop();
    }

    void Started() {
        const std::lock_guard lock(mutex_);
        ++running_;
    }

    void Ended() {
        const std::lock_guard lock(mutex_);
        --running_;
        ended_.notify_all();
    }

    // Ticks until no task runs; a tick's answer or error stops the rest.
    void Await(const ParallelTick& tick, std::chrono::milliseconds interval) {
        std::unique_lock lock(mutex_);
        while (running_ > 0) {
            ended_.wait_for(lock, interval);
            if (!tick || stop_.stop_requested() || running_ == 0) continue;
            lock.unlock();
            Tick(tick);
            lock.lock();
        }
    }

    void Tick(const ParallelTick& tick) {
        try {
            if (!tick()) {
                stopped_ = true;
                stop_.request_stop();
            }
        } catch (...) {
            Fail(std::current_exception());
        }
    }

    std::stop_source& Stop() { return stop_; }
    bool StoppedByTick() const { return stopped_; }
    std::exception_ptr Failure() const { return failure_; }

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    int running_ = 0;
    std::exception_ptr failure_;
    std::stop_source stop_;
    bool stopped_ = false;
};

}  // namespace

bool RunInParallel(int count, const ParallelTask& task, const ParallelTick& tick, std::chrono::milliseconds interval) {
    Run run;
    {
        std::vector<std::jthread> threads;  // declared after run: joined before it goes
        threads.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count && !run.Stop().stop_requested(); ++i) {
            run.Started();
            try {
                threads.emplace_back([&run, &task, i, token = run.Stop().get_token()] {
                    try {
                        task(i, token);
                    } catch (...) {
                        run.Fail(std::current_exception());
                    }
                    run.Ended();
                });
            } catch (const std::system_error& e) {
                run.Ended();
                run.Fail(std::make_exception_ptr(AppError(Big5("無法啟動執行緒 (") + e.code().message() + ")")));
            }
        }
        run.Await(tick, interval);
    }
    if (run.Failure()) std::rethrow_exception(run.Failure());
    if (tick && !run.StoppedByTick()) run.Tick(tick);
    if (run.Failure()) std::rethrow_exception(run.Failure());
    return !run.StoppedByTick();
}

std::size_t SliceCount(std::size_t count) {
    return std::clamp<std::size_t>((count + kSliceItems - 1) / kSliceItems, 1, kMostSlices);
}

std::size_t ForEachSliceInParallel(std::size_t count, const SliceWork& work) {
    const std::size_t slices = SliceCount(count);
    const std::size_t per = (count + slices - 1) / slices;
    const auto bounds = [&](std::size_t slice) {
        return std::pair(std::min(count, slice * per), std::min(count, (slice + 1) * per));
    };
    if (slices == 1) {
        work(0, count, 0);
        return 1;
    }
    const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
    const int threads = static_cast<int>(std::min<std::size_t>(slices, cores));
    std::vector<std::exception_ptr> failures(slices);
    std::atomic<std::size_t> next = 0;
    RunInParallel(threads, [&](int, std::stop_token) {
        for (std::size_t slice = next++; slice < slices; slice = next++) {
            const auto [begin, end] = bounds(slice);
            try {
                work(begin, end, slice);
            } catch (...) {
                failures[slice] = std::current_exception();
            }
        }
    });
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    return slices;
}
