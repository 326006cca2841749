#include "resident/resident_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
    const int connection = Connect(place->socket);
    if (connection < 0) {
        StartResident(jobPath, *place, seconds);
        return std::nullopt;
    }
    ResidentRequest request;
    request.args.assign(argv + 1, argv + argc);
    for (char** variable = environ; variable && *variable; ++variable) request.environment.emplace_back(*variable);
    int opened[4] = {-1, -1, -1, -1};
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) != -1) {
            request.descriptors[fd] = fd;
            continue;
        }
        request.closed |= 1u << fd;
        opened[fd] = request.descriptors[fd] = open("/dev/null", fd == 0 ? O_RDONLY | O_CLOEXEC : O_WRONLY | O_CLOEXEC);
    }
    opened[3] = request.descriptors[3] = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool sent = request.descriptors[0] >= 0 && request.descriptors[1] >= 0 && request.descriptors[2] >= 0 &&
                      request.descriptors[3] >= 0 && SendRequest(connection, request);
    for (const int fd : opened)
        if (fd >= 0) close(fd);
    const std::optional<Said> started = sent ? Hear(connection) : std::nullopt;
    if (!started || started->word != Word::Started) {
        close(connection);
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
