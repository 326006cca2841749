// varrick-labels --list-stock as a process, over template folders of its own: the database's
// under XDG_DATA_DIRS, the user's in the program's data folder under XDG_DATA_HOME.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <fstream>

namespace {

// Starts the built program with --list-stock and checks its listing, exit code and messages. The
// XML texts here are a paper size, a small database and a user's own product; WriteTemplates puts
// them under the two data folders and List points the program there through its environment. A
// separate process lets those variables apply to the program alone. A test that calls List before
// WriteTemplates sees a machine without templates.
const char kPapers[] = R"(<Glabels-paper-sizes><Paper-size id="A4" width="210mm" height="297mm"/></Glabels-paper-sizes>)";

// Lengths without a unit are points: 181.4 / 72 * 25.4 is the 63.99 mm of the listing, and 108
// gives 38.1 mm. L100 has no measures of its own and must show those of 100 through equiv. The
// disc is listed with a remark in place of its size.
const char kDatabase[] = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Acme" part="100" size="A4" _description="Address labels">
    <Label-rectangle id="0" width="181.4" height="108" round="5">
      <Layout nx="3" ny="7" x0="21.2" y0="43.9" dx="187.2" dy="108.0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="L100" equiv="100"/>
  <Template brand="Acme" part="Disc" size="A4"><Label-cd id="0" radius="58.7mm" hole="20.6mm"/></Template>
</Glabels-templates>
)";

const char kUsers[] = R"(<Glabels-templates>
  <Template brand="Own" part="Roll 2x1" size="Other" width="2in" height="1in">
    <Label-rectangle id="0" width="2in" height="1in"><Layout nx="1" ny="1" x0="0" y0="0" dx="0" dy="0"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";

// The code starts at -1, so a run that never finished cannot pass for one that exited with 0 or 1.
struct Outcome {
    int code = -1;
    std::string out, err;
};

class StockListing : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir runtime;  // private to its owner, as Qt wants it; without it Qt says so on stderr
    QString system = dir.filePath("system");
    QString home = dir.filePath("home");

    // Creates missing parent folders first, since opening a file for writing does not.
    void Write(const QString& path, const std::string& text) {
        QDir().mkpath(QFileInfo(path).path());
        std::ofstream(path.toStdString(), std::ios::binary) << text;
    }

    void WriteTemplates() {
        Write(system + "/libglabels-3.0/templates/paper-sizes.xml", kPapers);
        Write(system + "/libglabels-3.0/templates/acme-templates.xml", kDatabase);
        Write(system + "/libglabels-3.0/templates/broken-templates.xml", "<Glabels-templates><Template");
        Write(home + "/Varrick/templates/mine.template", kUsers);
    }

    Outcome List(const QStringList& text) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Replaces the system's folders rather than adding to them, so templates installed on the
        // test machine cannot enter the listing.
        env.insert("XDG_DATA_DIRS", system);
        env.insert("XDG_DATA_HOME", home);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        QProcess run;
        run.setProcessEnvironment(env);
        run.start(VARRICK_LABELS_BIN, QStringList{"--list-stock"} + text);
        // False when the program could not be started as well as after two minutes without an end.
        if (!run.waitForFinished(120000)) return {};
        return {run.exitCode(), run.readAllStandardOutput().toStdString(), run.readAllStandardError().toStdString()};
    }
};

}  // namespace

TEST_F(StockListing, ListsTheDatabasesAndTheUsersProductsThatMatch) {
    ASSERT_TRUE(dir.isValid());
    WriteTemplates();
    struct Case { QStringList text; std::string out; };
    // Names are padded to the longest one listed, so the gap after Acme L100 shrinks when it
    // stands alone. Capitals do not matter in the search.
    const Case cases[] = {
        {{},
         "Acme 100      63.99 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm\n"
         "Acme Disc     光碟形標籤，不能印條碼\n"
         "Acme L100     63.99 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm\n"
         "Own Roll 2x1  50.8 x 25.4 mm  1 x 1 = 1  自訂 50.8 x 25.4 mm\n"},
        {{"l100"}, "Acme L100  63.99 x 38.1 mm  3 x 7 = 21  A4 210 x 297 mm\n"},
        {{"own", "2X1"}, "Own Roll 2x1  50.8 x 25.4 mm  1 x 1 = 1  自訂 50.8 x 25.4 mm\n"},
    };
    for (const Case& c : cases) {
        const Outcome run = List(c.text);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
        // The broken file is named, the rest listed all the same.
        EXPECT_NE(run.err.find("varrick-labels: 範本檔 " + system.toStdString() +
                               "/libglabels-3.0/templates/broken-templates.xml 第 1 行不是正確的 XML"),
                  std::string::npos)
            << run.err;
    }
}

TEST_F(StockListing, NothingFoundExitsOneAndSaysWhereTemplatesGo) {
    ASSERT_TRUE(dir.isValid());
    const Outcome none = List({});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "沒有標籤紙範本：請安裝 glabels-data，或把範本檔放在 " + home.toStdString() + "/Varrick/templates.\n");

    WriteTemplates();
    // Acme alone would match, so an empty result shows that every word has to be found.
    const Outcome unmatched = List({"Acme", "L7160"});
    EXPECT_EQ(unmatched.code, 1);
    EXPECT_EQ(unmatched.out, "");
    // Searched for rather than compared whole, because the broken template file is reported on the
    // same stream.
    EXPECT_NE(unmatched.err.find("找不到符合 Acme L7160 的標籤紙.\n"), std::string::npos) << unmatched.err;
    // What was typed comes back as typed, though Big5 cannot spell it.
    const Outcome typed = List({"ß", "Straße"});
    EXPECT_EQ(typed.code, 1);
    EXPECT_NE(typed.err.find("找不到符合 ß Straße 的標籤紙.\n"), std::string::npos) << typed.err;
}
