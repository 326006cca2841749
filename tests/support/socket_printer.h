#pragma once
// A label printer on the network, as far as a print queue can tell: a listener on a loopback
// port that takes one connection and keeps what it is sent; and a queue of the private print
// service on it with CUPS's sample ZPL driver.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <future>
#include <stdexcept>
#include <string>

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


// The drivers a queue on the socket may have.
inline const QStringList kZebraDriver = {"-m", "drv:///sample.drv/zebra.ppd", "-o", "Resolution=203dpi"};
// A page printer's, which names no ZPL: the private service's PDF queues' own.
inline const QStringList kPdfDriver = {"-P", "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "-o", "Resolution=300dpi"};

// A queue named `name` on the printer's port, its driver by default CUPS's sample ZPL one
// at 203 dpi; removed again at the end.
class QueueOnSocket {
public:
    QueueOnSocket(const char* name, const SocketPrinter& printer, const QStringList& driver = kZebraDriver)
        : name_(name) {
        QProcess lpadmin;
        lpadmin.start("lpadmin", QStringList{"-p", name_, "-v", QString("socket://127.0.0.1:%1").arg(printer.Port())} +
                                     driver + QStringList{"-E"});
        added_ = lpadmin.waitForFinished() && lpadmin.exitCode() == 0;
    }
    ~QueueOnSocket() {
        QProcess lpadmin;
        lpadmin.start("lpadmin", {"-x", name_});
        lpadmin.waitForFinished();
    }
    bool Added() const { return added_; }

private:
    QString name_;
    bool added_ = false;
};
