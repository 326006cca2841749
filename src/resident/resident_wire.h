#pragma once
#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What a run and a resident job say over the job's socket. The run sends one request,
// its standard descriptors and working folder passed with it; the job answers Started
// once the run's process exists and Exited or Killed when it has ended; meanwhile the run
// passes on the signals it is sent.

// Which of the run's standard descriptors were closed (each then handed as /dev/null).
enum ClosedStreams : std::uint32_t { kInputClosed = 1, kOutputClosed = 2, kErrorClosed = 4 };

struct ResidentRequest {
    std::vector<std::string> args;         // without the program's name
    std::vector<std::string> environment;  // NAME=value, as the run has it
    std::uint32_t closed = 0;
    // The run's signals, bit n - 1 for signal n: those it ignores (a background run's SIGINT
    // and SIGQUIT) and those it blocks, which its fork takes on as they are.
    std::uint64_t ignoredSignals = 0;
    std::uint64_t blockedSignals = 0;
    int descriptors[4] = {-1, -1, -1, -1};  // standard input, output, error; the working folder
};

enum class Word : char { Started = 'S', Exited = 'E', Killed = 'K', Refused = 'R', Signal = 'G' };

struct Said {
    Word word;
    std::int32_t value;  // an exit code or a signal's number
};

// Each returns false, or nothing, when the other end has gone or the socket failed.
bool SendRequest(int socket, const ResidentRequest& request);
// The descriptors received are the caller's to close; nothing for a malformed request.
std::optional<ResidentRequest> ReceiveRequest(int socket);

// What comes first of a request, with the descriptors beside it.
struct RequestHeader {
    std::uint32_t magic;
    std::uint32_t closed;
    std::uint32_t args;
    std::uint32_t variables;
    std::uint64_t ignored;
    std::uint64_t blocked;
    std::uint64_t bytes;  // of the strings that follow, each ending in a NUL
};

// A request read as its bytes come, never waiting for more, so that a job reading one from
// a slow client can serve others meanwhile. The descriptors received and not taken are
// closed with it.
class RequestReader {
public:
    enum class State { Waiting, Done, Failed };
    explicit RequestReader(int socket) : socket_(socket) {}
    ~RequestReader() { CloseDescriptors(); }
    RequestReader(const RequestReader&) = delete;
    RequestReader& operator=(const RequestReader&) = delete;

    // Reads what has come: Done once the request is whole, Failed for a malformed one or a
    // client gone, Waiting while more is to come.
    State Read();
    // The whole request, its descriptors now the caller's.
    ResidentRequest Take();
    void CloseDescriptors();

private:
    State ReadHeader();
    State Parse();

    int socket_;
    RequestHeader header_{};
    std::size_t headerRead_ = 0;
    std::string strings_;
    std::size_t stringsRead_ = 0;
    ResidentRequest request_;
    int received_ = 0;
};
bool Say(int socket, Word word, std::int32_t value = 0);
std::optional<Said> Hear(int socket);

// The socket's address; nothing for a path longer than a socket's name may be.
std::optional<sockaddr_un> SocketAddress(const std::string& path);
// Whether the process at the other end of the connection is this process's user.
bool PeerIsThisUser(int connection);
