#include "resident/resident_wire.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::uint32_t kMagic = 0x56524a31;  // "VRJ1": both ends come from one build
constexpr std::uint64_t kLongestRequest = 64ULL << 20;
constexpr int kDescriptors = 4;

struct Header {
    std::uint32_t magic;
    std::uint32_t closed;
    std::uint32_t args;
    std::uint32_t variables;
    std::uint64_t bytes;  // of the strings that follow, each ending in a NUL
};

// The header alone as the message's data, with room for the descriptors beside it.
struct HeaderMessage {
    explicit HeaderMessage(Header& header) : part{&header, sizeof header} {
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
    }
    HeaderMessage(const HeaderMessage&) = delete;
    HeaderMessage& operator=(const HeaderMessage&) = delete;

    iovec part;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kDescriptors)] = {};
    msghdr message{};
};

bool WriteAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool ReadAll(int socket, char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t got = recv(socket, data, size, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        data += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

void AppendAll(std::string& to, const std::vector<std::string>& strings) {
    for (const std::string& s : strings) to.append(s).push_back('\0');
}

}  // namespace

bool SendRequest(int socket, const ResidentRequest& request) {
    std::string strings;
    AppendAll(strings, request.args);
    AppendAll(strings, request.environment);
    Header header{kMagic, request.closed, static_cast<std::uint32_t>(request.args.size()),
                  static_cast<std::uint32_t>(request.environment.size()), strings.size()};
    HeaderMessage sending(header);
    msghdr& message = sending.message;
    cmsghdr* rights = CMSG_FIRSTHDR(&message);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int) * kDescriptors);
    std::memcpy(CMSG_DATA(rights), request.descriptors, sizeof(int) * kDescriptors);
    ssize_t sent;
    do sent = sendmsg(socket, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    if (sent != static_cast<ssize_t>(sizeof header)) return false;
    return WriteAll(socket, strings.data(), strings.size());
}

std::optional<ResidentRequest> ReceiveRequest(int socket) {
    Header header{};
    HeaderMessage receiving(header);
    msghdr& message = receiving.message;
    ssize_t got;
    do got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC | MSG_WAITALL);
    while (got < 0 && errno == EINTR);
    ResidentRequest request;
    int received = 0;
    for (cmsghdr* c = got > 0 ? CMSG_FIRSTHDR(&message) : nullptr; c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const int count = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            int fds[kDescriptors * 2] = {};
            std::memcpy(fds, CMSG_DATA(c), sizeof(int) * std::min(count, kDescriptors * 2));
            for (int i = 0; i < count && i < kDescriptors * 2; ++i) {
                if (received < kDescriptors) request.descriptors[received++] = fds[i];
                else close(fds[i]);
            }
        }
    const auto refuse = [&request]() -> std::optional<ResidentRequest> {
        for (int& fd : request.descriptors)
            if (fd >= 0) close(fd);
        return std::nullopt;
    };
    if (got != static_cast<ssize_t>(sizeof header) || (message.msg_flags & MSG_CTRUNC) || received != kDescriptors ||
        header.magic != kMagic || header.bytes > kLongestRequest)
        return refuse();
    std::string strings(header.bytes, '\0');
    if (!ReadAll(socket, strings.data(), strings.size())) return refuse();
    std::size_t at = 0;
    const auto take = [&](std::vector<std::string>& into, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t end = strings.find('\0', at);
            if (end == std::string::npos) return false;
            into.emplace_back(strings, at, end - at);
            at = end + 1;
        }
        return true;
    };
    if (!take(request.args, header.args) || !take(request.environment, header.variables) || at != strings.size())
        return refuse();
    request.closed = header.closed;
    return request;
}

bool Say(int socket, Word word, std::int32_t value) {
    char bytes[8] = {static_cast<char>(word)};
    std::memcpy(bytes + 4, &value, sizeof value);
    return WriteAll(socket, bytes, sizeof bytes);
}

std::optional<sockaddr_un> SocketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return std::nullopt;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

bool PeerIsThisUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

std::optional<Said> Hear(int socket) {
    char bytes[8];
    if (!ReadAll(socket, bytes, sizeof bytes)) return std::nullopt;
    Said said{static_cast<Word>(bytes[0]), 0};
    std::memcpy(&said.value, bytes + 4, sizeof said.value);
    return said;
}
