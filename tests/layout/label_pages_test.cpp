#include "layout/label_pages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>

#include "page/page_document.h"
#include "page/page_output.h"
#include "support/image_probe.h"
#include "support/page_fixture.h"
#include "support/pdf_pages.h"
#include "text/app_error.h"
#include "text/big5.h"
#include "threads/progress.h"

namespace {

std::string Value(int i) { return std::string("N").append(std::to_string(1000 + i)); }

std::vector<std::string> Lots(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) entries.push_back(Value(i) + ";" + Big5("品項"));
    return entries;
}

// What a page holds, as text that compares whole: every fill and every caption.
std::string Recorded(const PagePicture& page) {
    std::string text;
    for (const auto& f : OpsOf<page_op::FillRect>(page))
        text.append("F").append(std::to_string(f.rect.x())).append(",").append(std::to_string(f.rect.y()))
            .append(",").append(std::to_string(f.rect.width())).append(",").append(std::to_string(f.rect.height()))
            .append(" ");
    for (const auto& t : OpsOf<page_op::Text>(page))
        text.append("T").append(std::to_string(t.topLeft.x())).append(",").append(std::to_string(t.topLeft.y()))
            .append(":").append(t.big5).append("/").append(std::to_string(t.extent.width())).append(" ");
    return text;
}

// Asks to stop once the given number of pages is done; the last report comes with
// every page done, so even a fast writer hears the request.
class StopAtPage : public Progress {
public:
    explicit StopAtPage(int page) : page_(page) {}
    bool Report(int done, int total) override {
        EXPECT_LE(done, total);
        return done < page_;
    }

private:
    int page_;
};

}  // namespace

TEST(LabelPages, AnyPageIsMadeAloneAsInItsTurn) {
    struct Case { const char* name; bool caption; int narrow; int barHeight; };
    const Case cases[] = {{"defaults", true, 3, 76}, {"no caption", false, 2, 150}, {"wide", true, 5, 100}};
    // Unselected and blank entries: the first take no cell, the second keep theirs empty.
    std::vector<std::string> entries = Lots(130);
    entries[7] = " ;blank";
    std::vector<bool> selected(entries.size(), true);
    selected[3] = selected[60] = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LabelSettings settings;
        settings.printCaption = c.caption;
        settings.narrowWidth = c.narrow;
        settings.barHeight = c.barHeight;
        PageDocument planning(A4Printer(300));
        const LabelPages pages(planning, entries, selected, settings);
        const int perPage = pages.LabelsPerPage();
        ASSERT_EQ(pages.PageCount(), (128 + perPage - 1) / perPage);
        PageDocument inTurn(A4Printer(300));
        std::vector<std::string> made;
        for (int n = 1; n <= pages.PageCount(); ++n) made.push_back(Recorded(pages.Page(n, inTurn)));
        PageDocument scratch(A4Printer(300));
        for (int n = pages.PageCount(); n >= 1; --n)  // any order: no page needs the one before
            EXPECT_EQ(Recorded(pages.Page(n, scratch)), made[static_cast<std::size_t>(n - 1)]) << "page " << n;
        EXPECT_EQ(scratch.FPages.size(), 1u);  // the scratch keeps only the page in hand
        // The blank entry's cell stays empty: the 7th cell's neighbours have their bars, it has none.
        const PagePicture& first = pages.Page(1, scratch);
        int captions = 0;
        for (const auto& t : OpsOf<page_op::Text>(first)) captions += t.big5.find("N1006") != std::string::npos;
        if (c.caption) {
            EXPECT_EQ(captions, 1);
        }
        EXPECT_EQ(first.Marks().size(), static_cast<std::size_t>(std::min(perPage, 128)) - 1);
    }
}

TEST(LabelPages, PdfWrittenInPartsHoldsEveryPageInOrder) {
    PageDocument planning(A4Printer(300));
    const int perPage = LabelPages(planning, Lots(1), {true}, LabelSettings{}).LabelsPerPage();
    const std::vector<std::string> entries = Lots(perPage * 9 + 5);  // ten pages, the last of five labels
    const std::vector<bool> selected(entries.size(), true);
    const LabelPages pages(planning, entries, selected, LabelSettings{});
    ASSERT_EQ(pages.PageCount(), 10);
    QTemporaryDir dir;
    const std::string pdf = dir.filePath("parts.pdf").toStdString();
    ASSERT_TRUE(WritePdf(pages, A4Printer(300), pdf, nullptr));
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 10);
    for (int n : {1, 5, 6, 10}) {  // both ends of both halves
        std::set<std::string> expected;
        for (int i = (n - 1) * perPage; i < std::min<int>(n * perPage, static_cast<int>(entries.size())); ++i)
            expected.insert(Value(i));
        const auto found = DecodeSymbols(RenderPdfPage(pdf, n, 300));
        EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected) << "page " << n;
    }
}

TEST(LabelPages, StoppedWritingLeavesThePreviousFileAsItWasAndNothingBeside) {
    const std::vector<std::string> entries = Lots(700);  // a dozen pages
    const std::vector<bool> selected(entries.size(), true);
    PageDocument planning(A4Printer(300));
    const LabelPages pages(planning, entries, selected, LabelSettings{});
    for (int stopAt : {0, 1, 6, 12}) {
        SCOPED_TRACE(stopAt);
        QTemporaryDir dir;
        const QString path = dir.filePath("labels.pdf");
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the previous labels");
        }
        StopAtPage progress(stopAt);
        EXPECT_FALSE(WritePdf(pages, A4Printer(300), path.toStdString(), &progress));
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the previous labels"));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"labels.pdf"});
    }
}

// Entries handed over end to end lay out as the same list handed over as strings, and a
// refusal names the same entry.
TEST(LabelPages, EntriesHeldEndToEndLayOutAsTheListDoes) {
    const std::vector<std::string> entries = Lots(130);
    EntryTexts texts;
    for (const std::string& entry : entries) texts.Add(entry);
    PageDocument planning(A4Printer(300));
    const LabelPages asStrings(planning, entries, std::vector<bool>(entries.size(), true), LabelSettings{});
    const LabelPages asTexts(planning, texts, LabelSettings{});
    ASSERT_EQ(asTexts.PageCount(), asStrings.PageCount());
    PageDocument scratch(A4Printer(300));
    for (int n = 1; n <= asStrings.PageCount(); ++n) {
        const std::string made = Recorded(asStrings.Page(n, scratch));
        EXPECT_EQ(Recorded(asTexts.Page(n, scratch)), made) << "page " << n;
    }

    LabelSettings wide;
    wide.narrowWidth = 5;
    wide.maxChars = 22;
    EntryTexts tooWide;
    for (const char* entry : {"A1", "B2", "abcdefghijklmn;x", "C3"}) tooWide.Add(entry);
    const EntryPlaces places = [](std::size_t i) { return "#" + std::to_string(i) + ": "; };
    try {
        const LabelPages refused(planning, tooWide, wide, places);
        ADD_FAILURE() << "a label wider than the paper was laid out";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), "#2: " + Big5("資料 abcdefghijklmn 的條碼太寬，紙張放不下"));
    }
}
