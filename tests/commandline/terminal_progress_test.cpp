// Progress on standard error only when it is a terminal: run the program itself, once
// on a pseudo-terminal and once on pipes.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <fstream>

namespace {

std::string ListOf(int count, const QTemporaryDir& dir) {
    const std::string path = dir.filePath("list.txt").toStdString();
    std::ofstream list(path, std::ios::binary);
    for (int i = 0; i < count; ++i) list << "P" << 1000 + i << "\n";
    return path;
}

}  // namespace

TEST(TerminalProgress, ATerminalSeesLabelsAndPagesCountedAndAPipeSeesOnlyTheResult) {
    QTemporaryDir dir;
    const QString list = QString::fromStdString(ListOf(54 * 9 + 1, dir));  // ten pages of the default grid
    const QString pdf = dir.filePath("out.pdf");
    const QStringList args{"--verify", "-o", pdf, list};

    // Qt's own start-up notice about a missing runtime directory is no output of ours.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", dir.path());

    QProcess piped;
    piped.setProcessEnvironment(env);
    piped.start(VARRICK_LABELS_BIN, args);
    ASSERT_TRUE(piped.waitForFinished(60000));
    EXPECT_EQ(piped.exitCode(), 0);
    EXPECT_EQ(piped.readAllStandardError(), QByteArray());
    EXPECT_EQ(piped.readAllStandardOutput(),
              ("verified 487 labels: all read back\nwrote 487 entries on 10 pages to " + pdf + "\n").toUtf8());

    // script(1) gives the program a terminal for both outputs and copies it to ours.
    QProcess onTerminal;
    onTerminal.setProcessEnvironment(env);
    onTerminal.start("script", {"-qec", QString(VARRICK_LABELS_BIN) + " " + args.join(' '), "/dev/null"});
    ASSERT_TRUE(onTerminal.waitForFinished(60000));
    EXPECT_EQ(onTerminal.exitCode(), 0);
    const QString seen = QString::fromUtf8(onTerminal.readAllStandardOutput());
    EXPECT_TRUE(seen.contains("\rreading back label 487 of 487\r\n")) << seen.toStdString();
    EXPECT_TRUE(seen.contains("\rwriting page 10 of 10\r\n")) << seen.toStdString();
    EXPECT_TRUE(seen.endsWith("wrote 487 entries on 10 pages to " + pdf + "\r\n")) << seen.toStdString();
}
