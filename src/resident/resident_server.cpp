#include "resident/resident_server.h"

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

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>

#include "resident/resident_wire.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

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
    const int listening = address ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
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

// In the fork: the run's descriptors, folder and environment, and the signals as the job
// was started with them; then the job, once the run has been told it started.
[[noreturn]] void RunInFork(ResidentRequest& request, int go, const sigset_t& startMask,
                            const std::vector<int>& ignored, const ServedJob& job) {
    for (int signal = 1; signal < NSIG; ++signal)
        if (signal != SIGKILL && signal != SIGSTOP) std::signal(signal, SIG_DFL);
    for (const int signal : ignored) std::signal(signal, SIG_IGN);
    sigprocmask(SIG_SETMASK, &startMask, nullptr);
    // A run whose job has gone is told it ended unsaid: its fork must not write on after it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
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
    const int exit = job(request.args, request.closed);
    std::cout.flush();
    std::fflush(nullptr);
    _exit(exit);
}

class Server {
public:
    Server(int listening, int children, const ServedJob& job, sigset_t startMask, std::vector<int> ignored)
        : listening_(listening), children_(children), job_(job), startMask_(startMask), ignored_(std::move(ignored)) {}

    void Run(int idleSeconds) {
        auto lastActive = Clock::now();
        for (;;) {
            std::vector<pollfd> watched{{listening_, POLLIN, 0}, {children_, POLLIN, 0}};
            for (const Running& run : running_)
                if (run.connection >= 0) watched.push_back({run.connection, POLLIN, 0});
            int timeout = -1;
            if (running_.empty()) {
                const auto idle = Clock::now() - lastActive;
                const auto left = std::chrono::seconds(idleSeconds) - idle;
                if (left <= Clock::duration::zero()) return;
                timeout = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
            }
            const int ready = poll(watched.data(), watched.size(), timeout);
            if (ready < 0 && errno != EINTR) return;
            if (ready <= 0) continue;
            if (watched[1].revents) Reap();
            for (std::size_t i = 2; i < watched.size(); ++i)
                if (watched[i].revents) HearRun(watched[i].fd);
            if (watched[0].revents & POLLIN) Accept();
            lastActive = Clock::now();
        }
    }

private:
    void Accept() {
        const int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        if (!PeerIsThisUser(connection)) {
            close(connection);
            return;
        }
        const timeval patience{5, 0};  // a run sends its request at once; one that does not is dropped
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        std::optional<ResidentRequest> request = ReceiveRequest(connection);
        if (!request) {
            close(connection);
            return;
        }
        int go[2];
        const pid_t pid = pipe2(go, O_CLOEXEC) == 0 ? fork() : -1;
        if (pid == 0) {
            close(listening_);
            close(children_);
            close(connection);
            close(go[1]);
            for (const Running& run : running_)
                if (run.connection >= 0) close(run.connection);
            RunInFork(*request, go[0], startMask_, ignored_, job_);
        }
        for (const int fd : request->descriptors) close(fd);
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

    void Reap() {
        signalfd_siginfo info;
        while (read(children_, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        }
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
    int children_;
    const ServedJob& job_;
    sigset_t startMask_;
    std::vector<int> ignored_;
    std::vector<Running> running_;
};

}  // namespace

void ServeRuns(const std::string& socketPath, const std::string& lockPath, int idleSeconds, const ServedJob& job) {
    const int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0 || !SingleThreaded()) return;
    sigset_t startMask;
    sigprocmask(SIG_SETMASK, nullptr, &startMask);
    std::vector<int> ignored;
    for (int signal = 1; signal < NSIG; ++signal) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) ignored.push_back(signal);
    }
    std::signal(SIGPIPE, SIG_IGN);  // a run gone is told by its socket, not by a signal
    sigset_t children;
    sigemptyset(&children);
    sigaddset(&children, SIGCHLD);
    sigprocmask(SIG_BLOCK, &children, nullptr);
    const int childrenFd = signalfd(-1, &children, SFD_NONBLOCK | SFD_CLOEXEC);
    const int listening = childrenFd >= 0 ? Listen(socketPath) : -1;
    if (listening < 0) return;
    // Each run enters its own folder: the job keeps none busy (a stick the script ran on).
    if (chdir("/") != 0) return;
    Server(listening, childrenFd, job, startMask, std::move(ignored)).Run(idleSeconds);
    unlink(socketPath.c_str());  // before the lock goes with the process, so no later job's socket is removed
    close(listening);
}
