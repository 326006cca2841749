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
bool Say(int socket, Word word, std::int32_t value = 0);
std::optional<Said> Hear(int socket);

// The socket's address; nothing for a path longer than a socket's name may be.
std::optional<sockaddr_un> SocketAddress(const std::string& path);
// Whether the process at the other end of the connection is this process's user.
bool PeerIsThisUser(int connection);
