#pragma once
#include <chrono>
#include <cstddef>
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

// Calls work(begin, end, slice) for consecutive slices of [0, count) that together cover
// it, on several threads when count is large enough to be worth them, and returns when all
// are done. The slices (SliceCount) depend on count alone, never on the cores, so results kept a slice
// each and combined in slice order are the same on any machine. Of the exceptions the
// slices throw, the one from the earliest slice comes back, as a loop in order would throw
// it. Returns the number of slices.
using SliceWork = std::function<void(std::size_t begin, std::size_t end, std::size_t slice)>;

std::size_t ForEachSliceInParallel(std::size_t count, const SliceWork& work);
// The number of slices ForEachSliceInParallel makes of count items.
std::size_t SliceCount(std::size_t count);
