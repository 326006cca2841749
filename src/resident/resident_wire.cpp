#include "resident/resident_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::uint32_t kMagic = 0x56524a32;  // "VRJ2": both ends come from one build
constexpr std::uint64_t kLongestRequest = 64ULL << 20;
constexpr int kDescriptors = 4;

using Header = RequestHeader;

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
    Header header{kMagic,
                  request.closed,
                  static_cast<std::uint32_t>(request.args.size()),
                  static_cast<std::uint32_t>(request.environment.size()),
                  request.ignoredSignals,
                  request.blockedSignals,
                  strings.size()};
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
    RequestReader reader(socket);
    for (;;) {
        switch (reader.Read()) {
            case RequestReader::State::Done: return reader.Take();
            case RequestReader::State::Failed: return std::nullopt;
            case RequestReader::State::Waiting: break;
        }
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return std::nullopt;
    }
}

void RequestReader::CloseDescriptors() {
    for (int& fd : request_.descriptors)
        if (fd >= 0) {
            close(fd);
            fd = -1;
        }
}

ResidentRequest RequestReader::Take() {
    ResidentRequest taken = std::move(request_);
    for (int& fd : request_.descriptors) fd = -1;
    return taken;
}

RequestReader::State RequestReader::ReadHeader() {
    HeaderMessage receiving(header_);
    receiving.part = {reinterpret_cast<char*>(&header_) + headerRead_, sizeof header_ - headerRead_};
    msghdr& message = receiving.message;
    ssize_t got;
    do got = recvmsg(socket_, &message, MSG_CMSG_CLOEXEC | MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return State::Waiting;
    if (got <= 0) return State::Failed;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c))
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
            const int count = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
            int fds[kDescriptors * 2] = {};
            std::memcpy(fds, CMSG_DATA(c), sizeof(int) * std::min(count, kDescriptors * 2));
            for (int i = 0; i < count && i < kDescriptors * 2; ++i) {
                if (received_ < kDescriptors) request_.descriptors[received_++] = fds[i];
                else close(fds[i]);
            }
        }
    headerRead_ += static_cast<std::size_t>(got);
    if (message.msg_flags & MSG_CTRUNC) return State::Failed;
    if (headerRead_ < sizeof header_) return State::Waiting;
    if (received_ != kDescriptors || header_.magic != kMagic || header_.bytes > kLongestRequest) return State::Failed;
    strings_.assign(header_.bytes, '\0');
    return State::Waiting;
}

RequestReader::State RequestReader::Read() {
    for (;;) {
        if (headerRead_ < sizeof header_) {
            const State state = ReadHeader();
            if (state == State::Failed) CloseDescriptors();
            if (state != State::Waiting || headerRead_ < sizeof header_) return state;
        }
        if (stringsRead_ == strings_.size()) return Parse();
        ssize_t got;
        do got = recv(socket_, strings_.data() + stringsRead_, strings_.size() - stringsRead_, MSG_DONTWAIT);
        while (got < 0 && errno == EINTR);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return State::Waiting;
        if (got <= 0) {
            CloseDescriptors();
            return State::Failed;
        }
        stringsRead_ += static_cast<std::size_t>(got);
    }
}

RequestReader::State RequestReader::Parse() {
    std::size_t at = 0;
    const auto take = [&](std::vector<std::string>& into, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t end = strings_.find('\0', at);
            if (end == std::string::npos) return false;
            into.emplace_back(strings_, at, end - at);
            at = end + 1;
        }
        return true;
    };
    if (!take(request_.args, header_.args) || !take(request_.environment, header_.variables) ||
        at != strings_.size()) {
        CloseDescriptors();
        return State::Failed;
    }
    std::string().swap(strings_);
    request_.closed = header_.closed;
    request_.ignoredSignals = header_.ignored;
    request_.blockedSignals = header_.blocked;
    return State::Done;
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
    // SO_PEERCRED reports the peer's effective user, which is what this process acts as too.
    return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

std::optional<Said> Hear(int socket) {
    char bytes[8];
    if (!ReadAll(socket, bytes, sizeof bytes)) return std::nullopt;
    Said said{static_cast<Word>(bytes[0]), 0};
    std::memcpy(&said.value, bytes + 4, sizeof said.value);
    return said;
}
