// varrick-labels as a process: its platform, what it answers alone, and a kill in the middle of writing.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

namespace fs = std::filesystem;

namespace {

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A list this long takes long enough to write that the run is seen writing it.
constexpr int kEntriesToCatch = 20000;

// Entries that differ, numbered from K100000.
std::string Numbered(int entries) {
    std::string lines;
    for (int i = 0; i < entries; ++i) lines.append("K").append(std::to_string(100000 + i)).append("\n");
    return lines;
}

// True while the process holds a file open in this folder: its unfinished output.
bool WritesInto(qint64 pid, const std::string& folder) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const fs::path target = fs::read_symlink(fd.path(), ec);
        if (!ec && target.string().rfind(folder + "/", 0) == 0 && target.filename() != "list.txt")
            return true;
    }
    return false;
}

// The run works in folder, with the loader naming every library it maps into the folder's
// "loaded" files.
void NameLoadsInto(QProcess& run, const QString& folder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_DEBUG", "files");
    env.insert("LD_DEBUG_OUTPUT", QDir(folder).filePath("loaded"));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(folder);
}

// What every library the loader mapped for the run said, gathered from the folder's
// "loaded" files (one a process, a program started in the same process's place appending
// to it), which are then removed.
std::string TakeLoaded(const QString& folder) {
    std::string loaded;
    for (const auto& file : fs::directory_iterator(folder.toStdString()))
        if (file.path().filename().string().rfind("loaded", 0) == 0) {
            loaded += Read(file.path());
            fs::remove(file.path());
        }
    return loaded;
}

// A PDF with what differs from run to run set aside: its date, and the names Qt makes up
// for its font subsets.
std::string Comparable(const std::string& pdf) {
    static const std::regex date(R"(/CreationDate \(D:[^)]*\))"), subset("/[A-Z]{6}\\+");
    return std::regex_replace(std::regex_replace(pdf, date, ""), subset, "/");
}

}  // namespace

TEST(LabelsProcess, ARunThatOnlyWritesAPdfLoadsNothingElseAndWritesWhatTheWholeJobWrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Latin, Han and a character the page face lacks (≒, drawn in its fallback face).
    Write(dir.filePath("list.txt").toStdString(), "A-1;x\nB-2;條碼 ≒ 1\n");
    Write(dir.filePath("list.csv").toStdString(), "C-3,條碼\n");
    // The libraries only print queues, reading back and spreadsheets need.
    const char* const others[] = {"libcups.so", "libQt6PrintSupport.so", "libzbar.so", "libcsv.so", "libzip.so"};
    struct Case { QStringList args; bool pdfOnly; const char* needed; };
    const Case cases[] = {
        {{"list.txt"}, true, "libQt6Gui.so"},
        {{"--title", "倉庫", "--check-character", "list.txt"}, true, "libQt6Gui.so"},
        {{"--serial", "S-##", "--count", "3"}, true, "libQt6Gui.so"},
        {{"--verify", "list.txt"}, false, "libzbar.so"},
        {{"list.csv"}, false, "libcsv.so"},
    };
    for (const Case& c : cases) {
        const std::string name = c.args.join(' ').toStdString();
        QProcess run;
        NameLoadsInto(run, dir.path());
        run.start(VARRICK_LABELS_BIN, QStringList{"-o", "front.pdf"} + c.args);
        ASSERT_TRUE(run.waitForFinished(120000));
        ASSERT_EQ(run.exitCode(), 0) << name << ": " << run.readAllStandardError().toStdString();
        const std::string loaded = TakeLoaded(dir.path());
        EXPECT_NE(loaded.find(c.needed), std::string::npos) << name;
        for (const char* other : others)
            EXPECT_TRUE(!c.pdfOnly || loaded.find(other) == std::string::npos) << name << " loaded " << other;

        QProcess whole;
        whole.setWorkingDirectory(dir.path());
        whole.start(VARRICK_LABELS_WHOLE_JOB, QStringList{"-o", "whole.pdf"} + c.args);
        ASSERT_TRUE(whole.waitForFinished(120000));
        ASSERT_EQ(whole.exitCode(), 0) << name << ": " << whole.readAllStandardError().toStdString();
        const std::string front = Read(dir.filePath("front.pdf").toStdString());
        EXPECT_EQ(front.rfind("%PDF-", 0), 0u) << name;
        EXPECT_TRUE(Comparable(front) == Comparable(Read(dir.filePath("whole.pdf").toStdString()))) << name;
    }
}

TEST(LabelsProcess, RunsOffScreenWhateverPlatformTheEnvironmentNames) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath("list.txt");
    Write(list.toStdString(), "A-1\n");
    struct Case { QString platform; QStringList extra; };
    const Case cases[] = {
        {"xcb", {}},          // no display to connect to
        {"wayland", {}},
        {"no-such-platform", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", c.platform);
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        QProcess run;
        run.setProcessEnvironment(env);
        const QString out = dir.filePath("out.pdf");
        QFile::remove(out);
        run.start(VARRICK_LABELS_BIN, QStringList{"-o", out, list} + c.extra);
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << c.platform.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << c.platform.toStdString() << ": " << run.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(out)) << c.platform.toStdString();
    }
}

TEST(LabelsProcess, ArgumentsQtWouldTakeForItselfAreOurs) {
    // Passed on to Qt, -platform would pick the display platform and abort without one.
    QProcess run;
    run.start(VARRICK_LABELS_BIN, {"-platform", "xcb", "list.txt"});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 2);
    const std::string err = run.readAllStandardError().toStdString();
    EXPECT_NE(err.find("varrick-labels: unknown option -p (see --help)\n"), std::string::npos) << err;
}

TEST(LabelsProcess, WhatDrawsNothingIsAnsweredWithoutQtOrTheJob) {
    // The program alone, away from its job, with the loader naming every library it maps.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString alone = dir.filePath("varrick-labels");
    ASSERT_TRUE(QFile::copy(VARRICK_LABELS_BIN, alone));
    struct Case { QStringList args; int exit; std::string out; std::string err; };
    const Case cases[] = {
        {{"--version"}, 0, "varrick-labels ", ""},
        {{"--help"}, 0, "usage: varrick-labels [options] FILE\n", ""},
        {{"--pattern", "--check-character", "A1"}, 0, "*A1B*\n", ""},
        {{"--pattern", "--basic", "A!"}, 1, "", "第1筆資料含有無效字元[!]\n"},
        {{"--narrow", "3", "--frobnicate", "l.txt"}, 2, "", "varrick-labels: unknown option --frobnicate (see --help)\n"},
        {{"-o", "out.pdf", "l.txt"}, 2, "", "varrick-labels: cannot start " + dir.path().toStdString() + "/"},
    };
    for (const Case& c : cases) {
        QProcess run;
        NameLoadsInto(run, dir.path());
        run.start(alone, c.args);
        ASSERT_TRUE(run.waitForFinished(120000));
        const std::string name = c.args.join(' ').toStdString();
        EXPECT_EQ(run.exitCode(), c.exit) << name;
        const std::string out = run.readAllStandardOutput().toStdString();
        const std::string err = run.readAllStandardError().toStdString();
        EXPECT_EQ(out.rfind(c.out, 0), 0u) << name << ": " << out;
        EXPECT_NE(err.find(c.err), std::string::npos) << name << ": " << err;
        const std::string loaded = TakeLoaded(dir.path());
        EXPECT_NE(loaded.find("libc.so"), std::string::npos) << name;  // the loader did report
        EXPECT_EQ(loaded.find("libQt6"), std::string::npos) << name;
    }
}

TEST(LabelsProcess, AKillWhileWritingLeavesThePreviousPdfAndNothingElse) {
    // The parts written on each core go to the same folder here, so that any left behind shows.
    for (const int signal : {SIGKILL, SIGTERM, SIGINT}) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string folder = dir.path().toStdString();
        const std::string out = folder + "/labels.pdf";
        const std::string previous = "%PDF-1.4 the sheet printed yesterday\n";
        QTemporaryDir runtime;  // else Qt makes its runtime folder under TMPDIR
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TMPDIR", dir.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        run.setProcessEnvironment(env);

        // A run that ends before it is seen writing proves nothing: again on a longer list.
        bool caught = false;
        for (int entries = kEntriesToCatch; !caught && entries <= kEntriesToCatch * 4; entries *= 2) {
            Write(out, previous);
            Write(folder + "/list.txt", Numbered(entries));
            run.start(VARRICK_LABELS_BIN, {"-o", QString::fromStdString(out), QString::fromStdString(folder + "/list.txt")});
            ASSERT_TRUE(run.waitForStarted());
            caught = QTest::qWaitFor(
                [&] { return run.state() != QProcess::Running || WritesInto(run.processId(), folder); }, 60000) &&
                run.state() == QProcess::Running;
            if (!caught) {
                ASSERT_TRUE(run.waitForFinished(60000));
                ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
            }
        }
        if (!caught)
            GTEST_SKIP() << "every run, up to " << kEntriesToCatch * 4 << " labels, ended before it was seen writing";
        ::kill(static_cast<pid_t>(run.processId()), signal);
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::CrashExit) << strsignal(signal);

        EXPECT_EQ(Read(out), previous) << strsignal(signal);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"labels.pdf", "list.txt"})) << strsignal(signal);
    }
}

TEST(LabelsProcess, AClosedStandardInputIsAnErrorNotAnEmptyList) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QProcess run;
    run.start("sh", {"-c", "exec \"$0\" -o \"$1\" - <&-", VARRICK_LABELS_BIN, dir.filePath("x.pdf")});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 2);
    EXPECT_EQ(run.readAllStandardError().toStdString(), "varrick-labels: standard input is closed\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
}

TEST(LabelsProcess, QtsOwnNoticesAreNotPrinted) {
    // Without a runtime folder Qt says so on every start; the tool prints only its own words.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("list.txt").toStdString(), "A-1\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(VARRICK_LABELS_BIN, {"-o", dir.filePath("x.pdf"), dir.filePath("list.txt")});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardError().toStdString(), "");
}

TEST(LabelsProcess, StandardOutputByItsNameTakesThePdfAloneAndStaysAPipe) {
    // Named /dev/stdout, a pipe is written into, not replaced, and holds nothing but the PDF.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Write(dir.filePath("list.txt").toStdString(), "A-1\n");
    QProcess run;
    run.start(VARRICK_LABELS_BIN, {"-o", "/dev/stdout", dir.filePath("list.txt")});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitCode(), 0);
    EXPECT_EQ(run.readAllStandardError().toStdString(), "wrote 1 entries on 1 page to /dev/stdout\n");
    const QByteArray pdf = run.readAllStandardOutput();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF")) << pdf.right(80).toStdString();
}

TEST(LabelsProcess, AStandardOutputThatIsFullOrClosedSaysSo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string many;
    for (int i = 0; i < 200; ++i) many.append("A").append(std::to_string(i)).append("\n");
    Write(dir.filePath("one.txt").toStdString(), "A-1\n");
    Write(dir.filePath("many.txt").toStdString(), many);  // pages enough to be joined from parts
    // A full device of the test's own, as the kernel's is (only root may make one).
    const std::string full = dir.filePath("full").toStdString();
    const bool haveFull = ::mknod(full.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    struct Case { bool onFull; const char* redirect; const char* list; const char* format; std::string err; };
    const Case cases[] = {
        {true, ">\"$2\"", "one.txt", "pdf", "varrick-labels: cannot write the PDF to standard output (No space left on device)\n"},
        {true, ">\"$2\"", "many.txt", "pdf", "varrick-labels: cannot write the PDF to standard output (No space left on device)\n"},
        {false, ">&-", "one.txt", "pdf", "varrick-labels: standard output is closed; nothing written\n"},
        // ZPL II names its output, and why it took no more, as the PDF does.
        {true, ">\"$2\"", "one.txt", "zpl", "varrick-labels: cannot write the ZPL II to standard output (No space left on device)\n"},
        {true, ">\"$2\"", "many.txt", "zpl", "varrick-labels: cannot write the ZPL II to standard output (No space left on device)\n"},
    };
    for (const Case& c : cases) {
        if (c.onFull && !haveFull) continue;
        QProcess run;
        run.start("sh", {"-c", QString("exec \"$0\" --format %1 -o - \"$1\" %2").arg(c.format, c.redirect), VARRICK_LABELS_BIN,
                         dir.filePath(c.list), QString::fromStdString(full)});
        ASSERT_TRUE(run.waitForFinished(120000));
        EXPECT_EQ(run.exitCode(), 2) << c.format << " " << c.redirect << " " << c.list;
        EXPECT_EQ(run.readAllStandardError().toStdString(), c.err) << c.format << " " << c.redirect << " " << c.list;
    }
    if (!haveFull) GTEST_SKIP() << "a full device needs root to make; only the closed output was tried";
}
