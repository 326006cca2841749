// ZPL II on a print queue: a queue whose driver names ZPL takes the labels as a raw job, and
// its printer (here a listener on a socket, as a label printer on the network is) receives
// exactly the bytes varrick-labels writes to a file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <future>
#include <sstream>

#include "commandline/queue_job.h"
#include "support/print_service.h"
#include "text/big5.h"

namespace {

constexpr const char* kQueue = "VarrickZplOnSocket";
constexpr const char* kZplDriver = "drv:///sample.drv/zebra.ppd";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A printer on a loopback port: takes one connection and keeps what it sends until it closes.
class SocketPrinter {
public:
    SocketPrinter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("no loopback port");
        port_ = ntohs(address.sin_port);
        received_ = std::async(std::launch::async, [this] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            std::string bytes;
            char buffer[65536];
            for (ssize_t n; connection >= 0 && (n = ::read(connection, buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, static_cast<std::size_t>(n));
            if (connection >= 0) ::close(connection);
            return bytes;
        });
    }
    ~SocketPrinter() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
    }

    int Port() const { return port_; }
    std::string Received() { return received_.get(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::future<std::string> received_;
};

}  // namespace

class ZplQueue : public RasterQueueTest {};

TEST_F(ZplQueue, AQueueThatSpeaksZplReceivesTheLabelsByteForByte) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string list = dir.filePath("list.txt").toStdString();
    std::ofstream(list, std::ios::binary) << "A-1;" << Big5("螺絲") << "\nB-2\nC^XZ~JR;^XZ\n";
    const std::string file = dir.filePath("labels.zpl").toStdString();
    std::ostringstream out, err;
    ASSERT_EQ(RunLabelsCommand({"--dpi", "203", "--title", "倉庫", "-o", file, list}, out, err), 0) << err.str();

    SocketPrinter printer;
    const QString uri = QString("socket://127.0.0.1:%1").arg(printer.Port());
    ASSERT_EQ(QProcess::execute("lpadmin", {"-p", kQueue, "-v", uri, "-m", kZplDriver, "-o", "Resolution=203dpi", "-E"}),
              0);
    ASSERT_NO_FATAL_FAILURE(PrintOneJob(service, {"--printer", kQueue, "--title", "倉庫", list}));
    QProcess::execute("lpadmin", {"-x", kQueue});
    const std::string written = ReadAll(file);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(printer.Received(), written);
}
