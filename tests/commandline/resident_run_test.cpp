// varrick-labels handing its runs to a resident PDF job (VARRICK_LABELS_RESIDENT): what a
// served run writes and says, its signals, and the job's own end.
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "resident/resident_wire.h"
#include "support/test_folder.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A PDF with its date set aside, and the names Qt makes up for its font subsets.
std::string Comparable(const std::string& pdf) {
    static const std::regex date(R"(/CreationDate \(D:[^)]*\))"), subset("/[A-Z]{6}\\+");
    return std::regex_replace(std::regex_replace(pdf, date, ""), subset, "/");
}

// Polls until the condition holds, for at most a minute (a loaded machine starts Qt slowly).
template <class Condition>
bool Eventually(Condition condition) {
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(10ms))
        if (condition()) return true;
    return false;
}

pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = all.rfind(')');
    if (close == std::string::npos) return -1;
    char state;
    pid_t parent = -1;
    std::sscanf(all.c_str() + close + 1, " %c %d", &state, &parent);
    return parent;
}

std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") == std::string::npos && ParentOf(std::stoi(name)) == parent)
            children.push_back(std::stoi(name));
    }
    return children;
}

bool Alive(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    const std::size_t close = all.rfind(')');
    return close != std::string::npos && all.size() > close + 2 && all[close + 2] != 'Z';
}

int ConnectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(connection);
        return -1;
    }
    return connection;
}

// How one run of the program ended, with what it wrote on its standard output and error.
struct Ended {
    bool exited = false;
    int code = -1;    // the exit code, or the signal that ended it
    std::string out, err;
};

class ResidentRun : public ::testing::Test, protected TestFolder {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(runtime_.c_str(), 0700), 0);
        Write(folder_ + "/list.txt", "LOT-1;\xae\x77\xa6\x73 1\nLOT-2\n");  // "庫存 1"
    }
    void TearDown() override {
        for (const pid_t job : Jobs()) kill(job, SIGKILL);
    }

    // Starts varrick-labels in the test's folder with args, its runs kept for seconds (none
    // when 0); standard input from a pipe whose writing end is returned in input when asked
    // for, else /dev/null; standard output and error into files.
    // closing: a standard descriptor the run starts with closed, or -1; extra: variables
    // NAME=value added to the test's own.
    pid_t Start(const std::vector<std::string>& args, int seconds, int* input = nullptr,
                const std::string& runtime = "", int closing = -1, const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env = extra;
        for (char** variable = environ; *variable; ++variable)
            if (std::strncmp(*variable, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*variable, "VARRICK_LABELS_RESIDENT=", 24) != 0)
                env.emplace_back(*variable);
        env.push_back("XDG_RUNTIME_DIR=" + (runtime.empty() ? runtime_ : runtime));
        if (seconds > 0) env.push_back("VARRICK_LABELS_RESIDENT=" + std::to_string(seconds));
        int pipe_[2] = {-1, -1};
        if (input) {
            EXPECT_EQ(pipe2(pipe_, O_CLOEXEC), 0);
        }
        const pid_t pid = fork();
        if (pid == 0) {
            if (chdir(folder_.c_str()) != 0) _exit(127);
            // A test command started in the background of a script ignores these, and a run
            // keeps what it inherits: the runs here start as from a terminal.
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGQUIT, SIG_DFL);
            const int in = input ? pipe_[0] : open("/dev/null", O_RDONLY);
            dup2(in, 0);
            dup2(open((folder_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
            dup2(open((folder_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
            if (closing >= 0) close(closing);
            std::vector<char*> argv{const_cast<char*>(VARRICK_LABELS_BIN)}, envp;
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            for (std::string& variable : env) envp.push_back(variable.data());
            envp.push_back(nullptr);
            execve(VARRICK_LABELS_BIN, argv.data(), envp.data());
            _exit(127);
        }
        if (input) {
            close(pipe_[0]);
            *input = pipe_[1];
        }
        return pid;
    }

    Ended Wait(pid_t pid) {
        Ended ended;
        int status = 0;
        EXPECT_TRUE(Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; })) << "the run did not end";
        ended.exited = WIFEXITED(status);
        ended.code = WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status);
        ended.out = Read(folder_ + "/out");
        ended.err = Read(folder_ + "/err");
        return ended;
    }

    Ended Run(const std::vector<std::string>& args, int seconds) { return Wait(Start(args, seconds)); }

    std::vector<std::string> Sockets() const {
        std::vector<std::string> sockets;
        for (const auto& entry : fs::directory_iterator(runtime_))
            if (entry.path().extension() == ".sock") sockets.push_back(entry.path());
        return sockets;
    }

    // The resident jobs listening in the runtime folder, as their sockets say.
    std::vector<pid_t> Jobs() const {
        std::vector<pid_t> jobs;
        for (const std::string& path : Sockets()) {
            const int connection = ConnectTo(path);
            if (connection < 0) continue;
            ucred peer{};
            socklen_t size = sizeof peer;
            if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0) jobs.push_back(peer.pid);
            close(connection);
        }
        return jobs;
    }

    // The first run starts the job that serves the next.
    pid_t StartJob(int seconds) {
        const Ended first = Run({"-o", "first.pdf", "list.txt"}, seconds);
        EXPECT_EQ(first.code, 0) << first.err;
        pid_t job = -1;
        EXPECT_TRUE(Eventually([&] {
            const std::vector<pid_t> jobs = Jobs();
            if (jobs.size() == 1) job = jobs[0];
            return jobs.size() == 1;
        })) << "no resident job listens";
        return job;
    }

    // The job's fork serving a run once the job has let it go, or -1 before: only then has the
    // run been told it started (a job gone sooner leaves the run to run itself), and only then
    // does the fork leave the job's "/" for the run's folder.
    pid_t ServedFork(pid_t job) const {
        std::vector<pid_t> serving;
        for (const pid_t child : ChildrenOf(job)) {
            std::error_code gone;
            if (Alive(child) && fs::equivalent("/proc/" + std::to_string(child) + "/cwd", folder_, gone))
                serving.push_back(child);
        }
        return serving.size() == 1 ? serving[0] : -1;
    }

    const std::string folder_ = Dir();
    const std::string runtime_ = folder_ + "/runtime";
};

TEST_F(ResidentRun, AServedRunWritesAndSaysWhatItsOwnJobWould) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    struct Case {
        std::vector<std::string> args;
        const char* pdf;  // the file it writes, or nullptr
    };
    fs::create_directory(folder_ + "/sub");
    Write(folder_ + "/sub/list.txt", "SUB-1\n");
    const Case cases[] = {
        {{"-o", "a.pdf", "list.txt"}, "a.pdf"},
        {{"-o", "sub/b.pdf", "sub/list.txt"}, "sub/b.pdf"},  // paths from the run's own folder
        {{"--title", "\xe5\x80\x89\xe5\xba\xab", "--check-character", "-o", "c.pdf", "list.txt"}, "c.pdf"},
        {{"-o", "-", "list.txt"}, nullptr},                 // the PDF on the run's own output
        {{"-o", "d.pdf", "missing.txt"}, nullptr},           // its error and exit code
        {{"-o", "e.pdf", "--narrow", "99", "list.txt"}, nullptr},
    };
    for (const Case& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) name += arg + " ";
        SCOPED_TRACE(name);
        const Ended served = Run(c.args, 60);
        const std::string servedPdf = c.pdf ? Read(folder_ + "/" + c.pdf) : "";
        if (c.pdf) fs::remove(folder_ + "/" + c.pdf);
        const Ended own = Run(c.args, 0);
        const std::string ownPdf = c.pdf ? Read(folder_ + "/" + c.pdf) : "";
        EXPECT_TRUE(served.exited);
        EXPECT_EQ(served.code, own.code);
        EXPECT_EQ(served.err, own.err);
        EXPECT_TRUE(Comparable(served.out) == Comparable(own.out)) << served.out.substr(0, 200);
        if (c.pdf) {
            EXPECT_EQ(servedPdf.rfind("%PDF-", 0), 0u);
            EXPECT_TRUE(Comparable(servedPdf) == Comparable(ownPdf));
        }
    }
    EXPECT_EQ(Jobs(), std::vector<pid_t>{job}) << "one job served them all";
}

// The run's socket must not take a standard descriptor left closed, to be handed to the
// job as that stream: served, each run ends as one of its own does, neither hanging nor lying.
TEST_F(ResidentRun, AServedRunWithAClosedStandardStreamEndsAsItsOwnJobWould) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    struct Case {
        int closing;
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {1, {"-o", "-", "list.txt"}, "varrick-labels: standard output is closed; nothing written\n"},
        {2, {"-o", "x.pdf", "nosuch.txt"}, ""},  // told nowhere, but no SIGPIPE
        {0, {"-o", "in.pdf", "-"}, "varrick-labels: standard input is closed\n"},  // no wait for a list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("standard descriptor " + std::to_string(c.closing) + " closed");
        for (const int seconds : {60, 0}) {
            SCOPED_TRACE(seconds ? "served" : "its own job");
            const Ended ended = Wait(Start(c.args, seconds, nullptr, "", c.closing));
            EXPECT_TRUE(ended.exited);
            EXPECT_EQ(ended.code, 2);
            EXPECT_EQ(ended.err, c.err);
            EXPECT_EQ(ended.out, "");
        }
        EXPECT_FALSE(fs::exists(folder_ + "/x.pdf"));
        EXPECT_FALSE(fs::exists(folder_ + "/in.pdf"));
    }
    EXPECT_EQ(Jobs(), std::vector<pid_t>{job}) << "one job served them all";
}

// Clients that connect and send nothing, or a byte at a time, hold no other run: each has a
// second for its request, and the job takes the next client meanwhile.
TEST_F(ResidentRun, IdleAndSlowClientsHoldNoOtherRun) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    const auto timed = [&](const char* pdf) {
        const auto start = std::chrono::steady_clock::now();
        const Ended ended = Run({"-o", pdf, "list.txt"}, 60);
        EXPECT_EQ(ended.code, 0) << ended.err;
        return std::chrono::steady_clock::now() - start;
    };
    const auto alone = timed("alone.pdf");
    const std::string socket = Sockets().at(0);
    std::vector<int> idle;
    for (int i = 0; i < 3; ++i) idle.push_back(ConnectTo(socket));
    const int slow = ConnectTo(socket);
    std::atomic<bool> stop = false;
    std::thread dripping([&] {
        const auto previous = std::signal(SIGPIPE, SIG_IGN);
        for (int i = 0; i < 40 && !stop; ++i) {
            if (send(slow, "V", 1, MSG_NOSIGNAL) != 1) break;  // dropped
            std::this_thread::sleep_for(100ms);
        }
        std::signal(SIGPIPE, previous);
    });
    const auto withClients = timed("busy.pdf");
    // A loaded machine makes runs slow, alike: what is measured is the wait added.
    EXPECT_LT(withClients - alone, 1000ms) << "alone " << std::chrono::duration_cast<std::chrono::milliseconds>(alone).count()
                                           << " ms, with waiting clients "
                                           << std::chrono::duration_cast<std::chrono::milliseconds>(withClients).count() << " ms";
    EXPECT_EQ(Read(folder_ + "/busy.pdf").rfind("%PDF-", 0), 0u);
    // Each waiting client is dropped once its second is over, whatever it sent.
    idle.push_back(slow);
    for (const int connection : idle) {
        pollfd ended{connection, POLLIN, 0};
        ASSERT_EQ(poll(&ended, 1, 5000), 1) << "a client is kept waiting";
        char byte;
        EXPECT_EQ(recv(connection, &byte, 1, MSG_DONTWAIT), 0);
    }
    stop = true;
    dripping.join();
    for (const int connection : idle) close(connection);
    EXPECT_EQ(Jobs(), std::vector<pid_t>{job});
}

// A job is kept for what can change a run's output, so a loop's variable shares one; each
// environment that does change it keeps a job, a few at most, and each takes its files
// with it as it ends.
TEST_F(ResidentRun, JobsAreKeptForWhatChangesOutputAFewAtMostAndLeaveNoFiles) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    for (int i = 0; i < 5; ++i) {
        const Ended run = Wait(Start({"-o", "lot.pdf", "list.txt"}, 60, nullptr, "", -1,
                                     {"LOT=" + std::to_string(i), "_=/usr/bin/time"}));
        EXPECT_EQ(run.code, 0) << run.err;
    }
    EXPECT_EQ(Jobs(), std::vector<pid_t>{job}) << "a loop's variable shares the job";
    kill(job, SIGTERM);  // asked to end, it ends as an idle one does
    ASSERT_TRUE(Eventually([&] { return fs::is_empty(runtime_); }));

    constexpr std::size_t kMostJobs = 4;
    for (int i = 0; i < 30; ++i) {
        const Ended run = Wait(Start({"-o", "zone.pdf", "list.txt"}, 1, nullptr, "", -1,
                                     {"TZ=UTC+" + std::to_string(i % 24) + ":" + std::to_string(10 + i)}));
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_LE(Jobs().size(), kMostJobs + 1) << "after run " << i;  // one just started, an old one ending
    }
    EXPECT_TRUE(Eventually([&] { return Jobs().size() <= kMostJobs; })) << Jobs().size() << " jobs";
    // Idle for their second, they end, and take their sockets and lock files with them.
    EXPECT_TRUE(Eventually([&] { return fs::is_empty(runtime_); })) << [&] {
        std::string left;
        for (const auto& entry : fs::directory_iterator(runtime_)) left += entry.path().filename().string() + " ";
        return left;
    }();
}

// A job that cannot serve (here its socket's name taken by a folder) says why in the runtime
// folder; the next run tells it once, and no later run starts one again.
TEST_F(ResidentRun, AJobThatCannotStartSaysWhyOnceAndIsNotStartedAgain) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    const std::string socket = Sockets().at(0), base = socket.substr(0, socket.size() - 5);
    kill(job, SIGKILL);
    ASSERT_TRUE(Eventually([&] { return Jobs().empty(); }));
    fs::remove(socket);
    ASSERT_TRUE(fs::create_directory(socket));
    const Ended first = Run({"-o", "a.pdf", "list.txt"}, 60);
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(first.err, "");
    ASSERT_TRUE(Eventually([&] { return fs::exists(base + ".failed"); })) << "the job left no word";
    EXPECT_TRUE(Eventually([&] { return !fs::exists(base + ".lock"); })) << "its lock went with it";
    const std::string said = "varrick-labels: the resident job cannot start: cannot listen on " + socket +
                             " (Address already in use); each run starts its own\n";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Ended run = Run({"-o", "b.pdf", "list.txt"}, 60);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.err, i == 0 ? said : "");
        EXPECT_EQ(Read(folder_ + "/b.pdf").rfind("%PDF-", 0), 0u);
    }
    // A job started again would fail again, and say so again.
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(fs::exists(base + ".failed"));
    EXPECT_TRUE(Jobs().empty());
}

TEST_F(ResidentRun, TheRunIsTheJobsForkAndItsSignalsAreTheJobs) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    for (const int signal : {SIGTERM, SIGINT, SIGKILL, 0}) {
        SCOPED_TRACE(signal);
        int input = -1;
        const pid_t run = Start({"-o", "held.pdf", "-"}, 60, &input);
        // The list is read from the run's standard input, which the test holds open: the
        // run's process is the resident job's child, waiting for it.
        pid_t served = -1;
        ASSERT_TRUE(Eventually([&] { return (served = ServedFork(job)) > 0; }));
        if (signal != 0) {
            kill(run, signal);
            const Ended ended = Wait(run);
            EXPECT_FALSE(ended.exited);
            EXPECT_EQ(ended.code, signal) << "the run ends by the signal it was sent";
            EXPECT_TRUE(Eventually([&] { return !Alive(served); })) << "and its job with it";
            close(input);
            continue;
        }
        ASSERT_EQ(write(input, "HELD-1\n", 7), 7);
        close(input);
        const Ended ended = Wait(run);
        EXPECT_TRUE(ended.exited);
        EXPECT_EQ(ended.code, 0) << ended.err;
        EXPECT_EQ(Read(folder_ + "/held.pdf").rfind("%PDF-", 0), 0u);
    }
    EXPECT_EQ(Jobs(), std::vector<pid_t>{job});
}

TEST_F(ResidentRun, ARunWhoseJobIsKilledFailsAndItsForkWritesNoMore) {
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    int input = -1;
    const pid_t run = Start({"-o", "held.pdf", "-"}, 60, &input);
    pid_t served = -1;
    ASSERT_TRUE(Eventually([&] { return (served = ServedFork(job)) > 0; }));
    kill(job, SIGKILL);
    const Ended ended = Wait(run);
    EXPECT_TRUE(ended.exited);
    EXPECT_EQ(ended.code, 1);
    EXPECT_EQ(ended.err, "varrick-labels: the resident job stopped without saying how the run ended\n");
    EXPECT_TRUE(Eventually([&] { return !Alive(served); }));
    // Had it lived on, it would write the PDF now; as it is, nobody reads the pipe.
    const auto previous = std::signal(SIGPIPE, SIG_IGN);
    (void)!write(input, "LATE-1\n", 7);
    close(input);
    std::signal(SIGPIPE, previous);
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(fs::exists(folder_ + "/held.pdf"));
}

TEST_F(ResidentRun, AScriptReadingTheFirstRunsOutputIsNotHeldByTheJobItStarts) {
    int output[2];
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(output[1], 1);
        dup2(output[1], 2);
        dup2(output[1], 40);  // as a script's own descriptors are passed on to what it runs
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        setenv("VARRICK_LABELS_RESIDENT", "60", 1);
        if (chdir(folder_.c_str()) != 0) _exit(127);
        execl(VARRICK_LABELS_BIN, VARRICK_LABELS_BIN, "-o", "-", "list.txt", nullptr);
        _exit(127);
    }
    close(output[1]);
    // Read as $(varrick-labels ...) reads: until every writer has closed the pipe.
    std::string read_;
    bool ended = false;
    for (auto end = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < end && !ended;) {
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        char buffer[65536];
        const ssize_t got = read(output[0], buffer, sizeof buffer);
        if (got <= 0) ended = true;
        else read_.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(ended) << "the output never ended";
    EXPECT_EQ(read_.rfind("%PDF-", 0), 0u);
    EXPECT_TRUE(Eventually([&] { return Jobs().size() == 1; })) << "a job was started all the same";
}

TEST_F(ResidentRun, AJobLeftIdleEndsAndTakesItsSocketWithIt) {
    const pid_t job = StartJob(1);
    ASSERT_GT(job, 0);
    EXPECT_TRUE(Eventually([&] { return Sockets().empty() && kill(job, 0) != 0; }));
    // One gone without a word leaves its socket: the next run is its own and starts another.
    const pid_t second = StartJob(60);
    ASSERT_GT(second, 0);
    kill(second, SIGKILL);
    ASSERT_TRUE(Eventually([&] { return Jobs().empty(); }));
    ASSERT_EQ(Sockets().size(), 1u);
    const Ended run = Run({"-o", "after.pdf", "list.txt"}, 60);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Read(folder_ + "/after.pdf").rfind("%PDF-", 0), 0u);
    pid_t third = -1;
    EXPECT_TRUE(Eventually([&] {
        const std::vector<pid_t> jobs = Jobs();
        return jobs.size() == 1 && (third = jobs[0]) != second;
    }));
}

TEST_F(ResidentRun, NoJobIsKeptInAFolderOthersCanEnter) {
    ASSERT_EQ(chmod(runtime_.c_str(), 0755), 0);
    for (int i = 0; i < 2; ++i) {
        const Ended run = Run({"-o", "open.pdf", "list.txt"}, 60);
        EXPECT_EQ(run.code, 0) << run.err;
    }
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(Sockets().empty());
    EXPECT_EQ(Read(folder_ + "/open.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(ResidentRun, AnotherUserIsNotServed) {
    if (getuid() != 0) GTEST_SKIP() << "needs root, to be another user";
    const pid_t job = StartJob(60);
    ASSERT_GT(job, 0);
    const std::string socket = Sockets().at(0);
    // Let the other user reach the socket, as a folder and socket set open by mistake would.
    ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(runtime_.c_str(), 0755), 0);
    ASSERT_EQ(chmod(socket.c_str(), 0777), 0);
    const std::string never = folder_ + "/never.pdf";
    const pid_t other = fork();
    if (other == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int connection = ConnectTo(socket);
        if (connection < 0) _exit(4);
        ResidentRequest request;
        request.args = {"-o", never, "-"};
        const int folder = open("/", O_PATH | O_DIRECTORY);
        const int fds[4] = {0, 1, 2, folder};
        std::memcpy(request.descriptors, fds, sizeof fds);
        SendRequest(connection, request);
        _exit(Hear(connection) ? 1 : 0);  // never started: the job closes the connection unanswered
    }
    int status = 0;
    ASSERT_TRUE(Eventually([&] { return waitpid(other, &status, WNOHANG) == other; }));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: no other user, 4: the socket unreachable, 1: served";
    EXPECT_TRUE(ChildrenOf(job).empty());
    EXPECT_FALSE(fs::exists(never));
}

}  // namespace
