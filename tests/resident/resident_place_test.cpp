// Where a resident job listens: only in the user's private runtime folder, and at a name
// that changes with anything a job would take from the run that starts it.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "resident/resident_place.h"
#include "support/test_folder.h"

namespace {

// Sets a variable for the scope, putting back what it was.
class Variable {
public:
    Variable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~Variable() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class RuntimeFolder : public ::testing::Test, protected TestFolder {
protected:
    const std::string folder_ = Dir();
    const std::string job_ = WriteList("job", "x");
};

TEST_F(RuntimeFolder, OnlyAPrivateFolderOfTheUsersHoldsTheSocket) {
    Variable runtime("XDG_RUNTIME_DIR", folder_.c_str());
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    const std::optional<ResidentPlace> place = ResidentPlaceFor(job_);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->socket.rfind(folder_ + "/varrick-labels-", 0), 0u) << place->socket;
    EXPECT_NE(place->socket, place->lock);
    for (const mode_t open : {0750, 0705, 0777}) {
        ASSERT_EQ(chmod(folder_.c_str(), open), 0);
        EXPECT_FALSE(ResidentPlaceFor(job_)) << std::oct << open;
    }
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    {
        Variable relative("XDG_RUNTIME_DIR", "run/user");
        EXPECT_FALSE(ResidentPlaceFor(job_));
    }
    {
        Variable unset("XDG_RUNTIME_DIR", nullptr);
        EXPECT_FALSE(ResidentPlaceFor(job_));
    }
    {
        Variable file("XDG_RUNTIME_DIR", job_.c_str());
        EXPECT_FALSE(ResidentPlaceFor(job_));
    }
    EXPECT_FALSE(ResidentPlaceFor(folder_ + "/no-such-job"));
    // A socket's name holds 107 bytes and its NUL: a folder one byte deeper has no job.
    const std::size_t longest = 107 - place->socket.size() + folder_.size();
    if (folder_.size() + 2 < longest) {
        for (const std::size_t length : {longest, longest + 1}) {
            const std::string deep = folder_ + "/" + std::string(length - folder_.size() - 1, 'd');
            ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
            Variable runtime("XDG_RUNTIME_DIR", deep.c_str());
            const std::optional<ResidentPlace> there = ResidentPlaceFor(job_);
            EXPECT_EQ(there.has_value(), length == longest) << deep;
            if (there) {
                EXPECT_EQ(there->socket.size(), 107u);
            }
        }
    }
    if (getuid() == 0) {
        ASSERT_EQ(chown(folder_.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(ResidentPlaceFor(job_)) << "another user's folder";
    }
}

TEST_F(RuntimeFolder, TheNameChangesWithWhatAJobInheritsAndNotWithTheFolderItRunsIn) {
    Variable runtime("XDG_RUNTIME_DIR", folder_.c_str());
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    const std::string first = ResidentPlaceFor(job_).value().socket;
    EXPECT_EQ(ResidentPlaceFor(job_).value().socket, first);
    // What a script changes from run to run (its folder, a loop's variable, the shell's own),
    // and what `time`, `timeout` or `&` change, are the run's: handed to it, they keep the job.
    const std::pair<const char*, const char*> keeping[] = {
        {"PWD", "/elsewhere"}, {"OLDPWD", "/before"}, {"LOT", "7"}, {"_", "/usr/bin/timeout"}, {"SHLVL", "3"}};
    for (const auto& [name, value] : keeping) {
        Variable variable(name, value);
        EXPECT_EQ(ResidentPlaceFor(job_).value().socket, first) << name << " keeps the job";
    }
    {
        const auto interrupt = std::signal(SIGINT, SIG_IGN), quit = std::signal(SIGQUIT, SIG_IGN);
        EXPECT_EQ(ResidentPlaceFor(job_).value().socket, first) << "a background run keeps the job";
        std::signal(SIGINT, interrupt);
        std::signal(SIGQUIT, quit);
    }
    // What the job reads as it starts and could change what a run writes takes another.
    const std::pair<const char*, const char*> changing[] = {
        {"LANG", "zh_TW.Big5"}, {"LC_ALL", "C"},         {"FONTCONFIG_FILE", "/elsewhere/fonts.conf"},
        {"QT_SCALE_FACTOR", "2"}, {"TZ", "UTC+3"}, {"LD_PRELOAD", "/elsewhere/lib.so"}, {"TMPDIR", "/elsewhere"}};
    for (const auto& [name, value] : changing) {
        Variable variable(name, value);
        EXPECT_NE(ResidentPlaceFor(job_).value().socket, first) << name << " takes another job";
    }
    {
        const mode_t mask = umask(0027);
        EXPECT_NE(ResidentPlaceFor(job_).value().socket, first) << "umask";
        umask(mask);
    }
    {
        rlimit files{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
        rlimit fewer = files;
        fewer.rlim_cur = 64;
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &fewer), 0);
        EXPECT_NE(ResidentPlaceFor(job_).value().socket, first) << "a limit";
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    }
    EXPECT_EQ(ResidentPlaceFor(job_).value().socket, first);
    WriteList("job", "xy");
    EXPECT_NE(ResidentPlaceFor(job_).value().socket, first) << "a rebuilt job";
}

TEST(ResidentSeconds, WholeSecondsInRangeElseNone) {
    const struct {
        const char* value;
        int seconds;
    } cases[] = {{nullptr, 0}, {"", 0}, {"0", 0}, {"1", 1}, {"600", 600}, {"86400", 86400}, {"86401", 0},
                 {"-5", 0}, {"10s", 0}, {" 10", 10}, {"1.5", 0}, {"99999999999999999999", 0}};
    for (const auto& c : cases) EXPECT_EQ(ResidentSeconds(c.value), c.seconds) << (c.value ? c.value : "(unset)");
}

}  // namespace
