// varrick-labels writing into an output that is no regular file: the device, FIFO or socket
// takes the PDF as it is and is still what it was afterwards.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "commandline/labels_command.h"
#include "support/test_folder.h"

namespace {

enum class Kind { NullDevice, FullDevice, Fifo, Socket };

struct Row {
    const char* what;
    Kind kind;
    int code;
    std::string err;  // $OUT filled in
    bool readsWholePdf;
};

const Row kRows[] = {
    {"a device that takes everything", Kind::NullDevice, 0, "", false},
    {"a device that is always full", Kind::FullDevice, 2,
     "varrick-labels: 無法寫入檔案 $OUT (No space left on device)\n", false},
    {"a FIFO with a reader", Kind::Fifo, 0, "", true},
    {"a listening socket", Kind::Socket, 0, "", true},
};

mode_t KindOf(Kind kind) {
    switch (kind) {
        case Kind::NullDevice:
        case Kind::FullDevice: return S_IFCHR;
        case Kind::Fifo: return S_IFIFO;
        case Kind::Socket: return S_IFSOCK;
    }
    return 0;
}

std::string Fill(std::string text, const std::string& out) {
    for (std::size_t at; (at = text.find("$OUT")) != std::string::npos;) text.replace(at, 4, out);
    return text;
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

class OutputKinds : public testing::Test, protected TestFolder {};

}  // namespace

TEST_F(OutputKinds, AnOutputThatIsNoRegularFileIsWrittenIntoAndStaysWhatItWas) {
    const std::string list = WriteList("list.txt", "A-1;螺絲\nB-2\n");
    std::ostringstream refOut, refErr;
    std::istringstream none;
    ASSERT_EQ(RunLabelsCommand({"-o", Path("reference.pdf"), list}, none, refOut, refErr), 0) << refErr.str();
    std::ifstream reference(Path("reference.pdf"), std::ios::binary);
    const std::string pdf(std::istreambuf_iterator<char>(reference), {});
    std::vector<std::string> skipped;

    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        const std::string out = Path(std::string("out-") + std::to_string(static_cast<int>(row.kind)));
        std::unique_ptr<Reader> reader;
        switch (row.kind) {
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
                reader = std::make_unique<Reader>(::open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), row.kind);
                break;
            case Kind::Socket: {
                const int listening = Reader::Listen(out);
                ASSERT_GE(listening, 0) << std::strerror(errno);
                reader = std::make_unique<Reader>(listening, row.kind);
                break;
            }
        }
        std::ostringstream stdOut, stdErr;
        std::istringstream stdIn;
        const int code = RunLabelsCommand({"-o", out, list}, stdIn, stdOut, stdErr);
        EXPECT_EQ(code, row.code);
        EXPECT_EQ(stdErr.str(), Fill(row.err, out));
        EXPECT_EQ(stdOut.str(), row.code == 0 ? "wrote 2 entries on 1 page to " + out + "\n" : "");
        struct stat st {};
        ASSERT_EQ(::lstat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, KindOf(row.kind));
        if (reader) {
            const std::string& read = reader->Finish();
            // The same PDF, bar its moment of making.
            EXPECT_EQ(read.size(), pdf.size());
            EXPECT_EQ(read.substr(0, 5), "%PDF-");
            EXPECT_NE(read.find("%%EOF", read.size() > 16 ? read.size() - 16 : 0), std::string::npos);
        }
    }
    if (!skipped.empty()) GTEST_SKIP() << "devices can be made only by root: skipped " << testing::PrintToString(skipped);
}
