// The catalogue over small template folders written by each test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <functional>
#include <future>
#include <tuple>

#include "stock/stock_catalogue.h"
#include "stock/stock_folders.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

const char kPapers[] = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>
)";

// A sheet in points with its own name space, an equivalent, an equivalent of that, one with
// a bleed given once for both sides and an empty x0, and one of every shape that takes no barcode.
const char kSystemProducts[] = R"(<?xml version="1.0"?>
<Glabels-templates xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Acme" part="100" size="A4" _description="Address labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="181.4" height="108pt" round="5" x_waste="1mm" y_waste="2mm">
      <Markup-margin size="5"/>
      <Layout nx="3" ny="7" x0="21.2" y0="43.9" dx="187.2" dy="108.0"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="L100" equiv="100"/>
  <Template brand="Acme" part="J100" equiv="L100" _description="Inkjet"><Meta category="label"/></Template>
  <Template brand="Acme" part="Bleed" size="US-Letter">
    <Label-rectangle id="0" width="2in" height="1in" waste="0.05in">
      <Layout nx="4" ny="10" x0="" y0="0.5in" dx="2in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Acme" part="Disc" size="A4"><Label-cd id="0" radius="58.7mm" hole="20.6mm"/></Template>
  <Template brand="Acme" part="Dot" size="A4"><Label-round id="0" radius="10mm"/></Template>
  <Template brand="Acme" part="Oval" size="A4"><Label-ellipse id="0" width="2in" height="1in"/></Template>
  <Template brand="Acme" part="Shape" size="A4"><Label-path id="0" d="M 0 0 L 10 10"/></Template>
  <Template brand="Acme" part="Tape" size="Other" width="62mm" height="100mm"><Label-continuous id="0" width="62mm"/></Template>
</Glabels-templates>
)";

void Write(const QString& path, const std::string& text) {
    QDir().mkpath(QFileInfo(path).path());
    std::ofstream(path.toStdString(), std::ios::binary) << text;
}

struct Folders {
    QTemporaryDir dir;
    std::string system = dir.filePath("system").toStdString();
    std::string user = dir.filePath("user").toStdString();

    Folders() {
        Write(dir.filePath("system/paper-sizes.xml"), kPapers);
        Write(dir.filePath("system/acme-templates.xml"), kSystemProducts);
    }
    void User(const char* name, const std::string& text) { Write(dir.filePath("user/") + name, text); }
    StockCatalogue Load() const { return StockCatalogue({system, user}); }
};

// paper: the size attribute, with the paper's width and height for size="Other".
std::string Product(const std::string& brand, const std::string& part, const std::string& paper,
                    const std::string& rectangle, const std::string& layout) {
    return "<Template brand=\"" + brand + "\" part=\"" + part + "\" " + paper + ">" + "<Label-rectangle id=\"0\" " +
           rectangle + ">" + layout + "</Label-rectangle></Template>\n";
}

std::string TemplatesFile(const std::string& products) {
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + products + "</Glabels-templates>\n";
}

std::string Message(const std::function<void()>& step) {
    try {
        step();
    } catch (const AppError& e) {
        return Big5ToUtf8(e.message());
    }
    return "(no error)";
}

bool Mentions(const std::vector<std::string>& warnings, const std::string& a, const std::string& b) {
    for (const std::string& w : warnings) {
        const std::string text = Big5ToUtf8(w);
        if (text.find(a) != std::string::npos && text.find(b) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(StockCatalogue, ReadsGeometryUnitsBleedAndPaper) {
    Folders folders;
    ASSERT_TRUE(folders.dir.isValid());
    const StockCatalogue catalogue = folders.Load();
    EXPECT_TRUE(catalogue.Warnings().empty()) << Big5ToUtf8(catalogue.Warnings().front());

    const LabelStock& sheet = catalogue.Stock("Acme 100");
    EXPECT_EQ(sheet.description, "Address labels");
    EXPECT_EQ(sheet.width, 63994);  // 181.4 pt
    EXPECT_EQ(sheet.height, 38100);
    EXPECT_EQ(sheet.round, 1764);
    EXPECT_EQ(sheet.xWaste, 1000);
    EXPECT_EQ(sheet.yWaste, 2000);
    EXPECT_EQ(sheet.paperId, "A4");
    EXPECT_EQ(sheet.paperWidth, 210000);
    EXPECT_EQ(sheet.paperHeight, 297000);
    ASSERT_EQ(sheet.layouts.size(), 1u);
    const StockLayout& grid = sheet.layouts.front();
    EXPECT_EQ(std::tuple(grid.across, grid.down), std::tuple(3, 7));
    EXPECT_NEAR(grid.dx, 66040, 1e-6);  // 187.2 pt
    EXPECT_NEAR(grid.dy, 38100, 1e-6);
    const std::vector<LabelPlace> places = LabelPlaces(sheet);
    EXPECT_EQ(places.front(), (LabelPlace{7479, 15487}));     // 21.2 pt, 43.9 pt
    EXPECT_EQ(places.back(), (LabelPlace{139559, 244087}));  // two and six steps on

    const LabelStock& bleed = catalogue.Stock("Acme Bleed");
    EXPECT_EQ(std::tuple(bleed.xWaste, bleed.yWaste), std::tuple(Micrometres{1270}, Micrometres{1270}));
    EXPECT_EQ(std::tuple(bleed.paperWidth, bleed.paperHeight), std::tuple(Micrometres{215900}, Micrometres{279400}));
    EXPECT_EQ(LabelPlaces(bleed).front(), (LabelPlace{0, 12700}));  // an empty x0 is none
}

TEST(StockCatalogue, EquivalentsShareTheGeometryButKeepTheirNames) {
    Folders folders;
    const StockCatalogue catalogue = folders.Load();
    const LabelStock& original = catalogue.Stock("Acme 100");
    struct Case { const char* name; const char* part; const char* equivalentOf; const char* description; };
    const Case cases[] = {
        {"Acme L100", "L100", "100", "Address labels"},
        {"acme   j100", "J100", "L100", "Inkjet"},  // an equivalent of an equivalent, asked in any case and spacing
    };
    for (const Case& c : cases) {
        const LabelStock& alias = catalogue.Stock(c.name);
        EXPECT_EQ(alias.brand, "Acme") << c.name;
        EXPECT_EQ(alias.part, c.part) << c.name;
        EXPECT_EQ(alias.equivalentOf, c.equivalentOf) << c.name;
        EXPECT_EQ(alias.description, c.description) << c.name;
        EXPECT_EQ(LabelPlaces(alias), LabelPlaces(original)) << c.name;
        EXPECT_EQ(std::tuple(alias.width, alias.height, alias.paperWidth), std::tuple(original.width, original.height, original.paperWidth));
    }
}

TEST(StockCatalogue, TheUsersTemplateWinsAndItsEquivalentsFollowIt) {
    Folders folders;
    folders.User("mine.template",
                 TemplatesFile(Product("ACME", "100", R"(size="Other" width="50mm" height="30mm")", R"(width="50mm" height="30mm")",
                                       R"(<Layout nx="1" ny="1" x0="2mm" y0="3mm" dx="0" dy="0"/>)") +
                               Product("Own", "Roll 2x1", R"(size="Other" width="2in" height="1in")", R"(width="2in" height="1in")",
                                       R"(<Layout nx="1" ny="1" x0="0" y0="0" dx="2in" dy="1in"/>)")));
    // A paper size the system does not name, used by a second file of the user's.
    folders.User("sizes.xml", R"(<Glabels-paper-sizes><Paper-size id="B9" width="44mm" height="62mm"/></Glabels-paper-sizes>)");
    folders.User("z.xml", TemplatesFile(Product("Own", "Small", R"(size="B9")", R"(width="40mm" height="20mm")",
                                                R"(<Layout nx="1" ny="2" x0="2mm" y0="2mm" dx="0" dy="25mm"/>)")));
    const StockCatalogue catalogue = folders.Load();
    EXPECT_TRUE(catalogue.Warnings().empty()) << Big5ToUtf8(catalogue.Warnings().front());

    const LabelStock& replaced = catalogue.Stock("Acme 100");
    EXPECT_EQ(replaced.brand, "ACME");
    EXPECT_EQ(std::tuple(replaced.width, replaced.paperId, replaced.paperWidth, replaced.paperHeight),
              std::tuple(Micrometres{50000}, std::string("Other"), Micrometres{50000}, Micrometres{30000}));
    EXPECT_EQ(catalogue.Stock("Acme L100").width, 50000);
    EXPECT_EQ(catalogue.Stock("Acme J100").width, 50000);
    EXPECT_EQ(catalogue.Search("100").size(), 3u);  // the system's 100 is gone, not listed twice

    const LabelStock& roll = catalogue.Stock("Own Roll 2x1");
    EXPECT_EQ(std::tuple(roll.width, roll.height, LabelsPerSheet(roll)), std::tuple(Micrometres{50800}, Micrometres{25400}, 1));
    const LabelStock& small = catalogue.Stock("own small");
    EXPECT_EQ(std::tuple(small.paperWidth, small.paperHeight), std::tuple(Micrometres{44000}, Micrometres{62000}));
    EXPECT_EQ(LabelPlaces(small).back(), (LabelPlace{2000, 27000}));
}

TEST(StockCatalogue, AFaultyFileOrProductIsLeftOutWithAWarningAndTheRestLoad) {
    struct Case { const char* file; std::string text; const char* warned; };
    const Case cases[] = {
        {"cut.xml", "<?xml version=\"1.0\"?>\n<Glabels-templates>\n<Template brand=\"Cut\" part=\"1\"", "不是正確的 XML"},
        {"empty.xml", "", "不是正確的 XML"},
        {"html.xml", "<html><body/></html>", "不是標籤範本檔"},
        {"unit.xml", TemplatesFile(Product("Bad", "Unit", R"(size="A4")", R"(width="2in" height="1in" round="in")", "<Layout nx=\"1\" ny=\"1\"/>")),
         "round \"in\" 不是長度"},
        {"width.xml", TemplatesFile(Product("Bad", "Width", R"(size="A4")", R"(height="1in")", "<Layout nx=\"1\" ny=\"1\"/>")), "width"},
        {"count.xml", TemplatesFile(Product("Bad", "Count", R"(size="A4")", R"(width="2in" height="1in")", "<Layout nx=\"0\" ny=\"1\"/>")),
         "nx \"0\""},
        {"nolayout.xml", TemplatesFile(Product("Bad", "Grid", R"(size="A4")", R"(width="2in" height="1in")", "")), "沒有 Layout"},
        {"paper.xml", TemplatesFile(Product("Bad", "Paper", R"(size="A13")", R"(width="2in" height="1in")", "<Layout nx=\"1\" ny=\"1\"/>")),
         "紙張 A13 不明"},
        {"equiv.xml", TemplatesFile(R"(<Template brand="Bad" part="Alias" equiv="Nowhere"/>)"), "equiv Bad Nowhere"},
        {"loop.xml", TemplatesFile(R"(<Template brand="Bad" part="A" equiv="B"/><Template brand="Bad" part="B" equiv="A"/>)"),
         "equiv Bad B"},
        {"brand.xml", TemplatesFile(R"(<Template part="X" size="A4"/>)"), "brand"},
        {"many.xml", TemplatesFile(Product("Bad", "Many", R"(size="A4")", R"(width="1mm" height="1mm")", [] {
             std::string layouts;
             for (int i = 0; i < 2148; ++i) layouts += R"(<Layout nx="1000" ny="1000" dx="1mm" dy="1mm"/>)";
             return layouts;
         }())), "每張有 2148000000 個標籤，多於 1000000 個"},
    };
    for (const Case& c : cases) {
        Folders folders;
        folders.User(c.file, c.text);
        folders.User("good.xml", TemplatesFile(Product("Good", "1", R"(size="A4")", R"(width="2in" height="1in")",
                                                       R"(<Layout nx="2" ny="3" dx="2in" dy="1in"/>)")));
        const StockCatalogue catalogue = folders.Load();
        EXPECT_TRUE(Mentions(catalogue.Warnings(), c.file, c.warned)) << c.file;
        EXPECT_EQ(LabelsPerSheet(catalogue.Stock("Good 1")), 6) << c.file;
        EXPECT_EQ(catalogue.Search("Acme").size(), 9u) << c.file;
        EXPECT_TRUE(catalogue.Search("Bad").empty() && catalogue.Search("Cut").empty()) << c.file;
    }
}

TEST(StockCatalogue, OnlyARegularFileOfBoundedSizeIsReadAndNoFifoOrDeviceIsOpened) {
    // Larger than the cap by a comment: a valid file that would otherwise load.
    const std::string big = TemplatesFile(Product("Big", "1", R"(size="A4")", R"(width="1in" height="1in")",
                                                  R"(<Layout nx="1" ny="1"/>)") +
                                          "<!--" + std::string(4 * 1024 * 1024, 'x') + "-->");
    struct Case { const char* file; std::function<void(const std::string& path)> make; const char* warned; };
    const Case cases[] = {
        {"fifo.xml", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "不是一般檔案"},
        {"fifo-link.xml", [](const std::string& p) {
             ASSERT_EQ(::mkfifo((p + ".fifo").c_str(), 0600), 0);
             ASSERT_EQ(::symlink((p + ".fifo").c_str(), p.c_str()), 0);
         }, "不是一般檔案"},
        {"zero.xml", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/zero", p.c_str()), 0); }, "不是一般檔案"},
        {"null.xml", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); }, "不是一般檔案"},
        {"big.xml", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << big; }, "大於 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Folders folders;
        folders.User("good.xml", TemplatesFile(Product("Good", "1", R"(size="A4")", R"(width="2in" height="1in")",
                                                       R"(<Layout nx="2" ny="3" dx="2in" dy="1in"/>)")));
        const std::string path = folders.user + "/" + c.file;
        c.make(path);
        // Loaded on a thread of its own, so that a FIFO it waits on fails the test, not hangs it:
        // a writer come and gone lets it go.
        auto loading = std::async(std::launch::async, [&] { return folders.Load(); });
        if (loading.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
            ADD_FAILURE() << "still reading after 20 s";
            for (const std::string& fifo : {path, path + ".fifo"}) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
        const StockCatalogue catalogue = loading.get();
        EXPECT_TRUE(Mentions(catalogue.Warnings(), c.file, c.warned));
        EXPECT_EQ(LabelsPerSheet(catalogue.Stock("Good 1")), 6);
        EXPECT_TRUE(catalogue.Search("Big").empty());
    }
}

TEST(StockCatalogue, NestingAsDeepAsAFileCanHoldIsPassedOver) {
    Folders folders;
    constexpr int kDepth = 200000;
    std::string deep;
    for (int i = 0; i < kDepth; ++i) deep += "<x>";
    for (int i = 0; i < kDepth; ++i) deep += "</x>";
    folders.User("deep.xml", TemplatesFile(Product("Deep", "1", R"(size="A4")", R"(width="1in" height="1in")",
                                                   R"(<Layout nx="2" ny="1" dx="1in"/>)" + deep)));
    const StockCatalogue catalogue = folders.Load();
    EXPECT_TRUE(catalogue.Warnings().empty());
    EXPECT_EQ(LabelsPerSheet(catalogue.Stock("Deep 1")), 2);
}

TEST(StockCatalogue, AskingForAShapeThatTakesNoBarcodeSaysWhich) {
    Folders folders;
    const StockCatalogue catalogue = folders.Load();
    struct Case { const char* name; const char* shape; };
    const Case cases[] = {{"Acme Disc", "光碟形"}, {"Acme Dot", "圓形"}, {"Acme Oval", "橢圓形"},
                          {"Acme Shape", "不規則形"}, {"Acme Tape", "連續紙"}};
    for (const Case& c : cases) {
        const std::string message = Message([&] { catalogue.Stock(c.name); });
        EXPECT_NE(message.find(std::string("標籤紙 ") + c.name + " 是" + c.shape + "標籤"), std::string::npos) << message;
        EXPECT_EQ(catalogue.Search(c.name).size(), 1u) << c.name;  // still found, so the user learns why it is refused
    }
    EXPECT_EQ(Message([&] { catalogue.Stock("Acme 999"); }), "找不到標籤紙 Acme 999");
    EXPECT_EQ(Message([&] { catalogue.Stock("100"); }), "找不到標籤紙 100");  // a part alone is no name
}

TEST(StockCatalogue, SearchMatchesEveryWordOverBrandAndPart) {
    Folders folders;
    const StockCatalogue catalogue = folders.Load();
    struct Case { const char* text; std::vector<std::string> parts; };
    const Case cases[] = {
        {"l100", {"L100"}},
        {"ACME 100", {"100", "J100", "L100"}},
        {"100 acme", {"100", "J100", "L100"}},
        {"Address", {}},  // descriptions are not searched
        {"Acme Z", {}},
        {"", {"100", "Bleed", "Disc", "Dot", "J100", "L100", "Oval", "Shape", "Tape"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        for (const LabelStock* s : catalogue.Search(c.text)) parts.push_back(s->part);
        EXPECT_EQ(parts, c.parts) << '"' << c.text << '"';
    }
}

TEST(StockFolders, TheUsersTemplatesComeLastFromTheProgramsDataFolder) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    const QString savedName = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    QCoreApplication::setApplicationName(QStringLiteral("Varrick"));

    const std::string user = home.filePath("Varrick/templates").toStdString();
    Write(QString::fromStdString(user) + "/mine.xml",
          TemplatesFile(Product("Own", "Found", R"(size="Other" width="2in" height="1in")", R"(width="2in" height="1in")", R"(<Layout nx="1" ny="1"/>)")));
    const std::vector<std::string> folders = StockFolders();
    const std::string userFolder = UserStockFolder();
    const StockCatalogue catalogue(folders);

    qputenv("XDG_DATA_HOME", savedHome);
    if (savedHome.isEmpty()) qunsetenv("XDG_DATA_HOME");
    QCoreApplication::setApplicationName(savedName);

    EXPECT_EQ(userFolder, user);
    ASSERT_FALSE(folders.empty());
    EXPECT_EQ(folders.back(), user);
    EXPECT_TRUE(folders.front().ends_with("/libglabels-3.0/templates")) << folders.front();
    EXPECT_EQ(catalogue.Stock("Own Found").file, user + "/mine.xml");
}
