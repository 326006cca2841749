#include "resident/resident_server.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "resident/resident_place.h"
#include "resident/resident_wire.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// How long a client has to send its request whole: a run sends it at once.
constexpr auto kRequestTime = std::chrono::seconds(1);
// How many jobs one user keeps, each for an environment of its own.
constexpr std::size_t kMostJobs = 4;

struct Running {
    pid_t pid;
    int connection;  // -1 once the run has gone: nobody to tell how it ended
};

// A fork of a process with more than one thread may find a lock held by a thread that
// is not there.
bool SingleThreaded() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8)) == 1;
    return false;
}

int Listen(const std::string& path) {
    const std::optional<sockaddr_un> address = SocketAddress(path);
    // Not blocking: every client waiting is taken at once, and none more waited for.
    const int listening = address ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0) : -1;
    if (listening < 0) return -1;
    unlink(path.c_str());  // left by a job that ended without removing it: the lock is ours
    const mode_t mask = umask(077);
    const bool bound = bind(listening, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    umask(mask);
    if (!bound || listen(listening, 64) != 0) {
        close(listening);
        return -1;
    }
    return listening;
}

// In the fork: the run's descriptors, folder, environment and signals; then the job, once
// the run has been told it started.
[[noreturn]] void RunInFork(ResidentRequest& request, int go, pid_t job, const ServedJob& served) {
    // A run whose job has gone is told it ended unsaid: its fork must not write on after it,
    // even when the job went before the fork could ask to go with it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != job) _exit(0);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int signal = 1; signal < NSIG && signal <= 64; ++signal) {
        const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
        if (signal != SIGKILL && signal != SIGSTOP)
            std::signal(signal, (request.ignoredSignals & bit) ? SIG_IGN : SIG_DFL);
        if (request.blockedSignals & bit) sigaddset(&blocked, signal);
    }
    sigprocmask(SIG_SETMASK, &blocked, nullptr);
    char byte = 0;
    ssize_t got;
    do got = read(go, &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got != 1) _exit(0);  // the job never said it started this run: it is not run
    close(go);
    for (int fd = 0; fd < 3; ++fd) dup2(request.descriptors[fd], fd);
    for (int fd = 0; fd < 3; ++fd)
        if (request.descriptors[fd] > 2) close(request.descriptors[fd]);
    const int folder = request.descriptors[3];
    if (fchdir(folder) != 0) {
        std::fputs("varrick-labels: cannot enter the working folder\n", stderr);
        _exit(2);
    }
    close(folder);
    static std::vector<std::string> variables;  // putenv keeps the strings: they live as long as the fork
    variables = std::move(request.environment);
    clearenv();
    for (std::string& variable : variables) putenv(variable.data());
    const int exit = served(request.args, request.closed);
    std::cout.flush();
    std::fflush(nullptr);
    _exit(exit);
}

// A client that has connected and not yet sent its request whole.
struct Pending {
    int connection;
    Clock::time_point deadline;
    std::unique_ptr<RequestReader> reader;
};

class Server {
public:
    Server(int listening, int signals, const std::string& socketPath, const ServedJob& job)
        : listening_(listening), signals_(signals), socketPath_(socketPath), job_(job) {}

    void Run(int idleSeconds) {
        auto lastActive = Clock::now();
        for (;;) {
            if (listening_ < 0 && running_.empty() && pending_.empty()) return;
            std::vector<pollfd> watched{{signals_, POLLIN, 0}, {listening_, POLLIN, 0}};
            for (const Pending& client : pending_) watched.push_back({client.connection, POLLIN, 0});
            for (const Running& run : running_)
                if (run.connection >= 0) watched.push_back({run.connection, POLLIN, 0});
            auto now = Clock::now();
            Clock::duration wait = Clock::duration::max();
            if (running_.empty() && pending_.empty()) {
                wait = std::chrono::seconds(idleSeconds) - (now - lastActive);
                if (wait <= Clock::duration::zero()) return;
            }
            for (const Pending& client : pending_) wait = std::min(wait, client.deadline - now);
            const int timeout = wait == Clock::duration::max()
                                    ? -1
                                    : static_cast<int>(std::max<long long>(
                                          0, std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
            const int ready = poll(watched.data(), watched.size(), timeout);
            if (ready < 0 && errno != EINTR) return;
            now = Clock::now();
            if (ready > 0) {
                if (watched[0].revents) HearSignals();
                const std::size_t pendingCount = pending_.size();
                std::vector<int> readable;
                for (std::size_t i = 2; i < 2 + pendingCount; ++i)
                    if (watched[i].revents) readable.push_back(watched[i].fd);
                for (std::size_t i = 2 + pendingCount; i < watched.size(); ++i)
                    if (watched[i].revents) HearRun(watched[i].fd);
                for (const int connection : readable) ReadRequest(connection);
                if (listening_ >= 0 && (watched[1].revents & POLLIN)) Accept(now);
                lastActive = now;
            }
            DropLatecomers(now);
        }
    }

private:
    // Takes every client waiting; each has a second to send its request whole.
    void Accept(Clock::time_point now) {
        for (;;) {
            const int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (connection < 0) return;
            if (!PeerIsThisUser(connection)) {
                close(connection);
                continue;
            }
            pending_.push_back({connection, now + kRequestTime, std::make_unique<RequestReader>(connection)});
            ReadRequest(connection);
        }
    }

    void ReadRequest(int connection) {
        const auto client = std::find_if(pending_.begin(), pending_.end(),
                                         [&](const Pending& p) { return p.connection == connection; });
        if (client == pending_.end()) return;
        const RequestReader::State state = client->reader->Read();
        if (state == RequestReader::State::Waiting) return;
        std::optional<ResidentRequest> request;
        if (state == RequestReader::State::Done) request = client->reader->Take();
        pending_.erase(client);
        if (!request) {
            close(connection);
            return;
        }
        // What follows is a word at a time, each sent whole: read as it comes.
        fcntl(connection, F_SETFL, fcntl(connection, F_GETFL) & ~O_NONBLOCK);
        Start(connection, *request);
    }

    // A client that has not sent its request whole within its time is dropped.
    void DropLatecomers(Clock::time_point now) {
        for (auto client = pending_.begin(); client != pending_.end();) {
            if (client->deadline > now) {
                ++client;
                continue;
            }
            const int connection = client->connection;
            client = pending_.erase(client);
            close(connection);
        }
    }

    void Start(int connection, ResidentRequest& request) {
        int go[2];
        const pid_t self = getpid();
        const pid_t pid = pipe2(go, O_CLOEXEC) == 0 ? fork() : -1;
        if (pid == 0) {
            // Nothing of another client's stays open in this run's process.
            if (listening_ >= 0) close(listening_);
            close(signals_);
            close(connection);
            close(go[1]);
            for (Pending& client : pending_) {
                client.reader->CloseDescriptors();
                close(client.connection);
            }
            for (const Running& run : running_)
                if (run.connection >= 0) close(run.connection);
            RunInFork(request, go[0], self, job_);
        }
        for (const int fd : request.descriptors) close(fd);
        if (pid < 0) {
            Say(connection, Word::Refused);  // the run starts its own job
            close(connection);
            return;
        }
        close(go[0]);
        if (Say(connection, Word::Started)) (void)!write(go[1], "", 1);
        close(go[1]);
        running_.push_back({pid, connection});
    }

    // A run says only which signal it was sent; a run gone means it was killed, and its job with it.
    void HearRun(int connection) {
        for (Running& run : running_)
            if (run.connection == connection) {
                const std::optional<Said> said = Hear(connection);
                if (said && said->word == Word::Signal && said->value > 0 && said->value < NSIG) {
                    kill(run.pid, said->value);
                } else if (!said) {
                    kill(run.pid, SIGKILL);
                    close(connection);
                    run.connection = -1;
                }
                return;
            }
    }

    void HearSignals() {
        signalfd_siginfo info;
        bool ending = false;
        while (read(signals_, &info, sizeof info) == static_cast<ssize_t>(sizeof info))
            if (info.ssi_signo != SIGCHLD) ending = true;
        Reap();
        if (ending) StopListening();
    }

    // Asked to end (a newer job of the same user, over the number kept): no run is taken
    // any more, and the job ends when the runs it has are done.
    void StopListening() {
        if (listening_ < 0) return;
        unlink(socketPath_.c_str());
        close(listening_);
        listening_ = -1;
    }

    void Reap() {
        int status = 0;
        for (pid_t pid; (pid = waitpid(-1, &status, WNOHANG)) > 0;)
            for (auto run = running_.begin(); run != running_.end(); ++run)
                if (run->pid == pid) {
                    if (run->connection >= 0) {
                        if (WIFSIGNALED(status)) Say(run->connection, Word::Killed, WTERMSIG(status));
                        else Say(run->connection, Word::Exited, WEXITSTATUS(status));
                        close(run->connection);
                    }
                    running_.erase(run);
                    break;
                }
    }

    int listening_;
    int signals_;
    const std::string socketPath_;
    const ServedJob& job_;
    std::vector<Pending> pending_;
    std::vector<Running> running_;
};

// The jobs of one user's other environments, each of a few megabytes, are kept to a few:
// a newly listening job asks the oldest beyond that to end once their runs are done.
void EndOldestJobs(const std::string& socketPath) {
    const std::size_t slash = socketPath.rfind('/');
    const std::string folder = socketPath.substr(0, slash), own = socketPath.substr(slash + 1);
    struct Job {
        std::string socket;
        timespec started;
    };
    std::vector<Job> others;
    if (DIR* listing = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == own || name.rfind(kJobSocketPrefix, 0) != 0 || name.size() < 5 ||
                name.compare(name.size() - 5, 5, ".sock") != 0)
                continue;
            struct stat st {};
            const std::string path = folder + "/" + name;
            if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == geteuid())
                others.push_back({path, st.st_mtim});
        }
        closedir(listing);
    }
    std::sort(others.begin(), others.end(), [](const Job& a, const Job& b) {
        return a.started.tv_sec != b.started.tv_sec ? a.started.tv_sec < b.started.tv_sec
                                                    : a.started.tv_nsec < b.started.tv_nsec;
    });
    std::size_t kept = others.size() + 1;
    for (const Job& job : others) {
        if (kept <= kMostJobs) break;
        --kept;
        const std::optional<sockaddr_un> address = SocketAddress(job.socket);
        const int connection = address ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
        if (connection < 0) continue;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (connect(connection, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
            PeerIsThisUser(connection) && getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
            peer.pid > 0)
            kill(peer.pid, SIGTERM);
        close(connection);
    }
}

// Everything once the lock is held; the caller removes the socket and the lock after.
// Why the job could not serve, or nothing once it has served.
std::string ServeHolding(const std::string& socketPath, int idleSeconds, const ServedJob& job) {
    if (!SingleThreaded()) return "its threads started before it could serve";
    std::signal(SIGPIPE, SIG_IGN);  // a run gone is told by its socket, not by a signal
    sigset_t heard;
    sigemptyset(&heard);
    for (const int signal : {SIGCHLD, SIGTERM, SIGINT, SIGHUP}) sigaddset(&heard, signal);
    sigprocmask(SIG_BLOCK, &heard, nullptr);
    const int signals = signalfd(-1, &heard, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signals < 0) return std::string("signalfd: ") + std::strerror(errno);
    const int listening = Listen(socketPath);
    if (listening < 0) return "cannot listen on " + socketPath + " (" + std::strerror(errno) + ")";
    EndOldestJobs(socketPath);
    // Each run enters its own folder: the job keeps none busy (a stick the script ran on).
    if (chdir("/") != 0) return std::string("cannot leave its folder (") + std::strerror(errno) + ")";
    Server server(listening, signals, socketPath, job);
    server.Run(idleSeconds);
    return {};
}

// Why the job could not start, for the next run to tell; never through a link.
void LeaveReason(const std::string& socketPath, const std::string& reason) {
    const std::string path = socketPath.substr(0, socketPath.size() - 5) + ".failed";
    const int note = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (note < 0) return;
    (void)!write(note, reason.data(), reason.size());
    close(note);
}

}  // namespace

void ServeRuns(const std::string& socketPath, const std::string& lockPath, int idleSeconds, const ServedJob& job) {
    // Never through a link another put in its place.
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        LeaveReason(socketPath, "cannot open " + lockPath + " (" + std::strerror(errno) + ")");
        return;
    }
    // A job ending removes its lock file: one taken just before that is the old file's,
    // which no longer names the lock. Either way another job serves.
    struct stat held {}, named {};
    if (flock(lock, LOCK_EX | LOCK_NB) != 0 || fstat(lock, &held) != 0 || lstat(lockPath.c_str(), &named) != 0 ||
        held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
        close(lock);
        return;
    }
    const std::string failed = ServeHolding(socketPath, idleSeconds, job);
    if (!failed.empty()) LeaveReason(socketPath, failed);
    // Both before the lock goes with the process, so that no later job's files are removed.
    struct stat listened {};
    if (lstat(socketPath.c_str(), &listened) == 0 && S_ISSOCK(listened.st_mode)) unlink(socketPath.c_str());
    unlink(lockPath.c_str());
    close(lock);
}
