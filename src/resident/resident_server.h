#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Runs a job handed over the socket in a process of its own, its standard descriptors,
// working folder and environment the run's; returns the job's exit code.
using ServedJob = std::function<int(const std::vector<std::string>& args, std::uint32_t closedStreams)>;

// Listens on socket for runs of the same user, each served by a fork of this process, until
// none has come for idleSeconds, then removes the socket. Returns at once when another job
// holds lock (it owns the socket). The caller has made everything a run shares beforehand,
// on this one thread: a fork copies only the thread that makes it. A job that cannot serve
// (its lock or socket refused, threads already started) says why in the file failed, which
// the next run tells once; no run starts a job there again.
void ServeRuns(const std::string& socket, const std::string& lock, int idleSeconds, const ServedJob& job);

// The argument that starts a job as a resident one: ARG SOCKET LOCK SECONDS.
inline constexpr const char* kServeArgument = "--resident-serve";
