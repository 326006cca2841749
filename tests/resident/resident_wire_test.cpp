// What a run and a resident job say: a request whole with its descriptors, and what is
// not a request refused with every descriptor it brought closed.
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

#include "resident/resident_wire.h"

namespace {

class SocketPair : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_), 0); }
    void TearDown() override {
        for (const int end : ends_)
            if (end >= 0) close(end);
    }
    int ends_[2] = {-1, -1};
};

// A descriptor's file as the process sees it.
std::string Target(int fd) {
    char path[512] = {};
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "";
}

TEST_F(SocketPair, RequestArrivesWholeWithItsDescriptors) {
    int pipe_[2];
    ASSERT_EQ(pipe2(pipe_, O_CLOEXEC), 0);
    const int folder = open("/proc", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ResidentRequest sent;
    // Arguments as Big5 bytes, an empty one, and one longer than a socket's buffer.
    sent.args = {"-o", "\xae\x77.pdf", "", std::string(300000, 'x')};
    sent.environment = {"A=1", "PWD=/somewhere", "EMPTY="};
    sent.closed = kOutputClosed;
    const int fds[4] = {pipe_[0], pipe_[1], STDERR_FILENO, folder};
    std::memcpy(sent.descriptors, fds, sizeof fds);
    std::optional<ResidentRequest> got;
    // The request is larger than the socket holds: it is read while it is written.
    std::thread reader([&] { got = ReceiveRequest(ends_[1]); });
    EXPECT_TRUE(SendRequest(ends_[0], sent));
    reader.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->args, sent.args);
    EXPECT_EQ(got->environment, sent.environment);
    EXPECT_EQ(got->closed, sent.closed);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(got->descriptors[i], fds[i]);
        EXPECT_EQ(Target(got->descriptors[i]), Target(fds[i])) << i;
        EXPECT_NE(fcntl(got->descriptors[i], F_GETFD) & FD_CLOEXEC, 0) << "a job's fork must not leak it: " << i;
    }
    ASSERT_EQ(write(got->descriptors[1], "k", 1), 1);  // the same pipe, end to end
    char byte = 0;
    EXPECT_EQ(read(pipe_[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'k');
    for (const int fd : got->descriptors) close(fd);
    close(pipe_[0]);
    close(pipe_[1]);
    close(folder);
}

// Counts this process's open descriptors, to see that a refusal closes what it received.
int OpenDescriptors() {
    int open_ = 0;
    for (int fd = 0; fd < 1024; ++fd) open_ += fcntl(fd, F_GETFD) != -1;
    return open_;
}

TEST_F(SocketPair, WhatIsNotARequestIsRefusedAndItsDescriptorsClosed) {
    struct Case {
        const char* what;
        std::uint32_t magic;
        int descriptors;
        std::uint64_t claimedBytes;
        std::string strings;
        std::uint32_t args;
    };
    const Case cases[] = {
        {"another build's request", 0x12345678, 4, 2, std::string("a\0", 2), 1},
        {"too few descriptors", 0x56524a32, 2, 2, std::string("a\0", 2), 1},
        {"strings cut short", 0x56524a32, 4, 10, std::string("a\0", 2), 1},
        {"more strings counted than sent", 0x56524a32, 4, 2, std::string("a\0", 2), 3},
        {"a string without its end", 0x56524a32, 4, 2, std::string("ab", 2), 1},
        {"bytes beyond what is counted", 0x56524a32, 4, 4, std::string("a\0b\0", 4), 1},
        {"far more bytes claimed than a request holds", 0x56524a32, 4, 1ULL << 40, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int pair[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
        const int before = OpenDescriptors();
        RequestHeader header{c.magic, 0, c.args, 0, 0, 0, c.claimedBytes};
        iovec part{&header, sizeof header};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 4)] = {};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * c.descriptors);
        cmsghdr* rights = CMSG_FIRSTHDR(&message);
        rights->cmsg_level = SOL_SOCKET;
        rights->cmsg_type = SCM_RIGHTS;
        rights->cmsg_len = CMSG_LEN(sizeof(int) * c.descriptors);
        const int fds[4] = {0, 1, 2, 2};
        std::memcpy(CMSG_DATA(rights), fds, sizeof(int) * c.descriptors);
        ASSERT_EQ(sendmsg(pair[0], &message, 0), static_cast<ssize_t>(sizeof header));
        ASSERT_EQ(send(pair[0], c.strings.data(), c.strings.size(), 0), static_cast<ssize_t>(c.strings.size()));
        shutdown(pair[0], SHUT_WR);
        EXPECT_FALSE(ReceiveRequest(pair[1]));
        EXPECT_EQ(OpenDescriptors(), before);
        close(pair[0]);
        close(pair[1]);
    }
}

TEST_F(SocketPair, WordsKeepTheirValuesAndAGoneEndIsHeardAsNothing) {
    const Said words[] = {{Word::Started, 0}, {Word::Exited, 255}, {Word::Killed, 15}, {Word::Signal, -1}};
    for (const Said& word : words) ASSERT_TRUE(Say(ends_[0], word.word, word.value));
    for (const Said& word : words) {
        const std::optional<Said> heard = Hear(ends_[1]);
        ASSERT_TRUE(heard);
        EXPECT_EQ(heard->word, word.word);
        EXPECT_EQ(heard->value, word.value);
    }
    close(ends_[0]);
    ends_[0] = -1;
    EXPECT_FALSE(Hear(ends_[1]));
    EXPECT_FALSE(Say(ends_[1], Word::Started)) << "no SIGPIPE, and false";
}

}  // namespace
