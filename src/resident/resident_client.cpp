#include "resident/resident_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "resident/resident_place.h"
#include "resident/resident_server.h"
#include "resident/resident_wire.h"

extern char** environ;

namespace {

// The signals a user or a script sends to stop a run, passed on to its job.
const int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

int signalPipe[2] = {-1, -1};

void PassOn(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!write(signalPipe[1], &number, 1);
    errno = saved;
}

int Connect(const std::string& path) {
    const std::optional<sockaddr_un> address = SocketAddress(path);
    const int connection = address ? socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0) : -1;
    if (connection < 0) return -1;
    if (connect(connection, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        !PeerIsThisUser(connection)) {  // none listens, or not a job of ours
        close(connection);
        return -1;
    }
    return connection;
}

// The resident job for the next run, started apart from this one: its own session, no
// descriptor of this run's held open (a script reading the run's output waits for the
// last of them), and no child of this process.
void StartResident(const std::string& jobPath, const ResidentPlace& place, int seconds) {
    const pid_t starter = fork();
    if (starter < 0) return;
    if (starter == 0) {
        setsid();
        if (fork() == 0) {
            const int null = open("/dev/null", O_RDWR);
            for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
            close_range(3, ~0U, 0);
            const std::string secondsText = std::to_string(seconds);
            const char* args[] = {jobPath.c_str(), kServeArgument, place.socket.c_str(), place.lock.c_str(),
                                  secondsText.c_str(), nullptr};
            execv(jobPath.c_str(), const_cast<char* const*>(args));
        }
        _exit(0);
    }
    int status;
    while (waitpid(starter, &status, 0) < 0 && errno == EINTR) {
    }
}

// A standard descriptor the caller closed would be taken by the run's socket, and the job
// handed the socket as that stream: each is held on /dev/null first, lowest first so that
// each open takes its own number, and told to the job as closed, as a run of its own is told.
// False when one cannot be held: the run is then not served.
bool HoldClosedStreams(std::uint32_t& closed) {
    closed = 0;
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) continue;
        closed |= 1u << fd;
        const int held = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (held != fd) {
            if (held >= 0) close(held);
            return false;
        }
    }
    return true;
}

// Closed again, so that a run not served finds them as its caller left them.
void ReleaseHeldStreams(std::uint32_t closed) {
    for (int fd = 0; fd < 3; ++fd)
        if (closed & (1u << fd)) close(fd);
}

// Whether a job is known not to start here: the first run to find why says so, once.
bool JobCannotStart(const ResidentPlace& place) {
    struct stat note {};
    if (lstat(place.failed.c_str(), &note) == 0 && S_ISREG(note.st_mode) && note.st_uid == geteuid()) {
        char reason[512] = {};
        const int fd = open(place.failed.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        const ssize_t got = fd >= 0 ? read(fd, reason, sizeof reason - 1) : -1;
        if (fd >= 0) close(fd);
        if (rename(place.failed.c_str(), place.told.c_str()) == 0)  // one run tells
            std::fprintf(stderr, "varrick-labels: the resident job cannot start: %s; each run starts its own\n",
                         got > 0 ? reason : "no reason given");
        return true;
    }
    return lstat(place.told.c_str(), &note) == 0 && S_ISREG(note.st_mode) && note.st_uid == geteuid();
}

[[noreturn]] void EndBy(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace

std::optional<int> RunResident(const std::string& jobPath, int argc, char** argv) {
    const int seconds = ResidentSeconds(std::getenv("VARRICK_LABELS_RESIDENT"));
    if (seconds == 0) return std::nullopt;
    const std::optional<ResidentPlace> place = ResidentPlaceFor(jobPath);
    if (!place) return std::nullopt;
    std::uint32_t closed = 0;
    if (!HoldClosedStreams(closed)) {
        ReleaseHeldStreams(closed);
        return std::nullopt;
    }
    const int connection = Connect(place->socket);
    if (connection < 0) {
        if (!JobCannotStart(*place)) StartResident(jobPath, *place, seconds);
        ReleaseHeldStreams(closed);
        return std::nullopt;
    }
    ResidentRequest request;
    request.args.assign(argv + 1, argv + argc);
    for (char** variable = environ; variable && *variable; ++variable) request.environment.emplace_back(*variable);
    request.closed = closed;
    sigset_t blocked;
    sigemptyset(&blocked);
    sigprocmask(SIG_SETMASK, nullptr, &blocked);
    for (int signal = 1; signal < NSIG && signal <= 64; ++signal) {
        const std::uint64_t bit = std::uint64_t{1} << (signal - 1);
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) request.ignoredSignals |= bit;
        if (sigismember(&blocked, signal) == 1) request.blockedSignals |= bit;
    }
    for (int fd = 0; fd < 3; ++fd) request.descriptors[fd] = fd;
    const int folder = request.descriptors[3] = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool sent = folder >= 0 && SendRequest(connection, request);
    if (folder >= 0) close(folder);
    const std::optional<Said> started = sent ? Hear(connection) : std::nullopt;
    if (!started || started->word != Word::Started) {
        close(connection);
        ReleaseHeldStreams(closed);
        return std::nullopt;  // nothing of the run was done: it runs here
    }
    if (pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) == 0)
        for (const int signal : kPassedOn) {
            struct sigaction action {};
            sigaction(signal, nullptr, &action);
            if (action.sa_handler == SIG_IGN) continue;  // the job ignores it as well
            action.sa_handler = PassOn;
            sigemptyset(&action.sa_mask);
            action.sa_flags = 0;
            sigaction(signal, &action, nullptr);
        }
    for (;;) {
        pollfd watched[2] = {{connection, POLLIN, 0}, {signalPipe[0], POLLIN, 0}};
        if (poll(watched, signalPipe[0] >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        unsigned char signal;
        if ((watched[1].revents & POLLIN) && read(signalPipe[0], &signal, 1) == 1) Say(connection, Word::Signal, signal);
        if (!watched[0].revents) continue;
        const std::optional<Said> said = Hear(connection);
        if (!said) break;
        if (said->word == Word::Exited) return said->value;
        if (said->word == Word::Killed) EndBy(said->value);
    }
    std::fputs("varrick-labels: the resident job stopped without saying how the run ended\n", stderr);
    return 1;
}
