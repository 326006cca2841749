// varrick-labels writing into every kind of output, in every format: a regular file is
// replaced only when complete; a device, FIFO, socket or standard output by another name
// takes the bytes as it is and is still what it was afterwards; the list itself, named or
// on standard input, is never written over.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "support/test_folder.h"

namespace {

using namespace std::chrono_literals;

// What the output is when the run starts.
enum class Kind { NewName, RegularFile, NullDevice, FullDevice, Fifo, Socket, LinkToStandardOutput, ListByName, ListOnInput };

struct Row {
    const char* what;
    Kind kind;
    mode_t after;    // what the output's name is once the run is over
    int code;
    const char* err;  // $OUT the output; $SUMMARY the run's summary, when it goes to standard error
    bool readsWhole;  // whether the bytes are read back, from the file, the reader or standard output
};

const Row kRows[] = {
    {"a name not there yet", Kind::NewName, S_IFREG, 0, "", true},
    {"a regular file, replaced", Kind::RegularFile, S_IFREG, 0, "", true},
    {"a device that takes everything", Kind::NullDevice, S_IFCHR, 0, "", false},
    {"a device that is always full", Kind::FullDevice, S_IFCHR, 2,
     "varrick-labels: \xe7\x84\xa1\xe6\xb3\x95\xe5\xaf\xab\xe5\x85\xa5\xe6\xaa\x94\xe6\xa1\x88 $OUT (No space left on device)\n", false},
    {"a FIFO with a reader", Kind::Fifo, S_IFIFO, 0, "", true},
    {"a listening socket", Kind::Socket, S_IFSOCK, 0, "", true},
    // /dev/stdout by a name of the test's own, standard output being a pipe.
    {"a link to standard output", Kind::LinkToStandardOutput, S_IFLNK, 0, "$SUMMARY", true},
    {"the list, by its name", Kind::ListByName, S_IFREG, 2,
     "varrick-labels: the output $OUT is the list FILE itself; nothing written\n", false},
    {"the list, on standard input", Kind::ListOnInput, S_IFREG, 2,
     "varrick-labels: the output $OUT is the list on standard input itself; nothing written\n", false},
};

struct Format {
    const char* name;
    std::vector<std::string> args;  // before -o
    const char* summary;            // what the run says it wrote, after "wrote "
};

const Format kFormats[] = {
    {"PDF", {}, "2 entries on 1 page"},
    {"ZPL II", {"--format", "zpl"}, "2 entries as 2 labels in ZPL II"},
};

const char kList[] = "A-1;\xe8\x9e\xba\xe7\xb5\xb2\nB-2\n";  // "螺絲", as UTF-8 text

std::string Fill(std::string text, const std::string& out, const std::string& summary) {
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"$OUT", out}, {"$SUMMARY", summary}})
        for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads fd until its writer has come and gone; gives up once the command is over and
// nothing more comes, so a writer that never opens fails the test rather than hangs it.
std::string Drain(int fd, const std::atomic<bool>& commandDone) {
    std::string bytes;
    char block[65536];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 200);
        if (ready == 0) {
            if (commandDone) return bytes;
            continue;
        }
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) bytes.append(block, static_cast<std::size_t>(n));
        else if (n == 0 || errno != EAGAIN) return bytes;
    }
}

// The other end of the output, reading on a thread of its own while the command writes.
class Reader {
public:
    // fd: the FIFO open for reading, or the socket listening.
    Reader(int fd, Kind kind) : fd_(fd) {
        if (kind == Kind::Fifo) {
            thread_ = std::thread([this] { bytes_ = Drain(fd_, done_); });
        } else {
            thread_ = std::thread([this] {
                for (;;) {
                    pollfd p{fd_, POLLIN, 0};
                    if (::poll(&p, 1, 200) > 0) break;
                    if (done_) return;
                }
                const int connection = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0) return;
                bytes_ = Drain(connection, done_);
                ::close(connection);
            });
        }
    }
    ~Reader() {
        Finish();
        if (fd_ >= 0) ::close(fd_);
    }
    const std::string& Finish() {
        done_ = true;
        if (thread_.joinable()) thread_.join();
        return bytes_;
    }
    static int Listen(const std::string& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof address.sun_path - 1));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    int fd_ = -1;
    std::atomic<bool> done_ = false;
    std::string bytes_;
    std::thread thread_;
};


// How one run of varrick-labels, a process of its own, ended.
struct Ended {
    int code = -1;  // -1: it did not end within a minute, or by a signal
    std::string out, err;
};

// Runs varrick-labels in folder with args: standard input from input (a path), standard
// output into outFd when it is given, else a file; standard error into a file.
Ended RunLabels(const std::string& folder, const std::vector<std::string>& args, const std::string& input,
                int outFd = -1) {
    std::vector<char*> argv{const_cast<char*>(VARRICK_LABELS_BIN)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string outPath = folder + "/run.out", errPath = folder + "/run.err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0) _exit(127);
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = outFd >= 0 ? outFd : ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(127);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        ::execv(VARRICK_LABELS_BIN, argv.data());
        _exit(127);
    }
    Ended ended;
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return ended;
        }
        std::this_thread::sleep_for(10ms);
    }
    if (WIFEXITED(status)) ended.code = WEXITSTATUS(status);
    if (outFd < 0) ended.out = Read(outPath);
    ended.err = Read(errPath);
    return ended;
}

class OutputKinds : public testing::Test, protected TestFolder {};

}  // namespace

TEST_F(OutputKinds, EveryOutputInEveryFormatIsWrittenAsItsKindAsks) {
    const std::string list = WriteList("list.txt", kList);
    std::vector<std::string> skipped;
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        std::vector<std::string> referenceArgs = format.args;
        referenceArgs.insert(referenceArgs.end(), {"-o", "reference", "list.txt"});
        const Ended referenceRun = RunLabels(Dir(), referenceArgs, "/dev/null");
        ASSERT_EQ(referenceRun.code, 0) << referenceRun.err;
        const std::string reference = Read(Path("reference"));
        ASSERT_GT(reference.size(), 100u);

        for (const Row& row : kRows) {
            SCOPED_TRACE(row.what);
            std::string out = Path(std::string("out-") + std::to_string(&format - kFormats) + "-" +
                                  std::to_string(static_cast<int>(row.kind)));
            std::string input = "/dev/null";
            std::unique_ptr<Reader> reader;
            int standardOutput[2] = {-1, -1};
            switch (row.kind) {
                case Kind::NewName: break;
                case Kind::RegularFile: WriteList(out.substr(out.rfind('/') + 1), "earlier bytes"); break;
                case Kind::NullDevice:
                case Kind::FullDevice: {
                    // The kernel's own null and full devices, made afresh here: only root may.
                    const dev_t device = makedev(1, row.kind == Kind::NullDevice ? 3 : 7);
                    if (::mknod(out.c_str(), S_IFCHR | 0600, device) != 0) {
                        skipped.push_back(row.what);
                        continue;
                    }
                    break;
                }
                case Kind::Fifo:
                    ASSERT_EQ(::mkfifo(out.c_str(), 0600), 0);
                    reader = std::make_unique<Reader>(::open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), Kind::Fifo);
                    break;
                case Kind::Socket: {
                    const int listening = Reader::Listen(out);
                    ASSERT_GE(listening, 0) << std::strerror(errno);
                    reader = std::make_unique<Reader>(listening, Kind::Socket);
                    break;
                }
                case Kind::LinkToStandardOutput:
                    ASSERT_EQ(::symlink("/dev/stdout", out.c_str()), 0);
                    ASSERT_EQ(::pipe2(standardOutput, O_CLOEXEC), 0);
                    ::fcntl(standardOutput[0], F_SETFL, O_NONBLOCK);
                    reader = std::make_unique<Reader>(standardOutput[0], Kind::Fifo);
                    break;
                case Kind::ListByName: out = list; break;
                case Kind::ListOnInput:
                    out = list;
                    input = list;
                    break;
            }
            std::vector<std::string> args = format.args;
            args.insert(args.end(), {"-o", out, row.kind == Kind::ListOnInput ? "-" : "list.txt"});
            const Ended ended = RunLabels(Dir(), args, input, standardOutput[1]);
            if (standardOutput[1] >= 0) ::close(standardOutput[1]);
            const std::string summary = std::string("wrote ") + format.summary + " to " + out + "\n";
            EXPECT_EQ(ended.code, row.code);
            EXPECT_EQ(ended.err, Fill(row.err, out, summary));
            if (row.kind != Kind::LinkToStandardOutput) {
                EXPECT_EQ(ended.out, row.code == 0 ? summary : "");
            }
            struct stat st {};
            ASSERT_EQ(::lstat(out.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & S_IFMT, row.after) << "the output is no longer what it was";
            if (row.kind == Kind::ListByName || row.kind == Kind::ListOnInput) {
                EXPECT_TRUE(Read(list) == kList) << "the list was written over";
                WriteList("list.txt", kList);  // whole again for the rows after
            }
            if (!row.readsWhole) continue;
            const std::string written = reader ? reader->Finish() : Read(out);
            // The same bytes as the file, bar a PDF's moment of making.
            EXPECT_EQ(written.size(), reference.size());
            EXPECT_EQ(written.substr(0, 5), reference.substr(0, 5));
            EXPECT_EQ(written.substr(written.size() > 16 ? written.size() - 16 : 0),
                      reference.substr(reference.size() - 16));
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "devices can be made only by root: skipped " << testing::PrintToString(skipped);
}
