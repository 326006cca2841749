#pragma once
#include <chrono>
#include <functional>
#include <stop_token>

// Runs task(0) ... task(count - 1), each on a thread of its own, while the calling
// thread calls tick every interval (and once more at the end when nothing stopped).
// A tick that returns false asks the tasks to stop; so does the first exception a task
// or tick throws, which is rethrown once every thread has ended. Every thread is joined
// on every path. A thread that cannot be started stops those already running and
// throws AppError. Returns false when stopped by a tick.
using ParallelTask = std::function<void(int index, std::stop_token stop)>;
using ParallelTick = std::function<bool()>;

bool RunInParallel(int count, const ParallelTask& task, const ParallelTick& tick = {},
                   std::chrono::milliseconds interval = std::chrono::milliseconds(50));
