#include "spreadsheet/xlsx_workbook.h"

#include <QString>
#include <QXmlStreamReader>
#include <charconv>
#include <map>

#include "spreadsheet/cell_number.h"
#include "spreadsheet/xml_part.h"
#include "spreadsheet/zip_parts.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

const char* const kWorkbookPart = "xl/workbook.xml";
const char* const kWorkbookRelations = "xl/_rels/workbook.xml.rels";
const char* const kPartFolder = "xl/";
const char* const kDefaultSharedStrings = "xl/sharedStrings.xml";
const char* const kWorksheetType = "/worksheet";
const char* const kSharedStringsType = "/sharedStrings";
const char* const kStylesType = "/styles";
const char* const kDefaultStyles = "xl/styles.xml";
// A row number written longer than this is shown cut, not whole, in a message.
constexpr qsizetype kMostRowTextShown = 24;

// How a cell's type (its t attribute) turns its stored text into the text shown.
enum class CellType { Number, Shared, Inline, Boolean, Text };

struct TypeName {
    const char* name;
    CellType type;
};

const TypeName kCellTypes[] = {
    {"n", CellType::Number},    {"s", CellType::Shared}, {"inlineStr", CellType::Inline},
    {"b", CellType::Boolean},   {"str", CellType::Text}, {"e", CellType::Text},
    {"d", CellType::Text},
};

CellType TypeOf(QStringView t) {
    for (const TypeName& name : kCellTypes)
        if (t == QLatin1String(name.name)) return name.type;
    return CellType::Number;
}

std::string Utf8(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool IsElement(const QXmlStreamReader& xml, QXmlStreamReader::TokenType type, const char* name) {
    return xml.tokenType() == type && xml.name() == QLatin1String(name);
}
bool Starts(const QXmlStreamReader& xml, const char* name) { return IsElement(xml, QXmlStreamReader::StartElement, name); }
bool Ends(const QXmlStreamReader& xml, const char* name) { return IsElement(xml, QXmlStreamReader::EndElement, name); }

// The relationship id of a sheet: r:id, whatever the prefix is bound as.
QString RelationId(const QXmlStreamAttributes& attributes) {
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1String("id") && !a.namespaceUri().isEmpty()) return a.value().toString();
    return {};
}

// A relationship's target, from the workbook's folder unless it starts at the package's root.
std::string PartPath(QStringView target) {
    if (target.startsWith(QLatin1Char('/'))) return Utf8(target.mid(1));
    return kPartFolder + Utf8(target);
}

// A cell reference's column ("AB12" is 28), 0 for none or one past the sheet's edge.
int ColumnOf(QStringView reference) {
    int column = 0;
    for (const QChar c : reference) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z')) break;
        column = column * 26 + (c.unicode() - 'A' + 1);
        if (column > kMostSheetColumns) return 0;
    }
    return column;
}

int WholeNumber(QStringView text) {
    const std::string digits = Utf8(text);
    int n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return ec == std::errc() && end == digits.data() + digits.size() ? n : -1;
}

// The text of a string item (a shared string, or an inline one): its t elements, rich runs
// included, but not the phonetic guide (rPh) some spreadsheets add over it.
class StringItem {
public:
    // Takes the token; true when it belongs to the item's text.
    void Take(const QXmlStreamReader& xml) {
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh")) ++phonetic_;
            if (xml.name() == QLatin1String("t")) inText_ = true;
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh")) --phonetic_;
            if (xml.name() == QLatin1String("t")) inText_ = false;
        } else if (xml.isCharacters() && inText_ && phonetic_ == 0) {
            text_ += xml.text();
        }
    }
    QString Take() { return std::exchange(text_, QString()); }

private:
    QString text_;
    bool inText_ = false;
    int phonetic_ = 0;
};

}  // namespace

XlsxWorkbook::XlsxWorkbook(const std::string& path, std::string name)
    : zip_(std::make_unique<ZipParts>(path, name)), name_(std::move(name)) {
    if (!zip_->Has(kWorkbookPart))
        throw AppError(name_ + Big5(" 不是 .xlsx 活頁簿（沒有 xl/workbook.xml）"));
    std::vector<QString> ids;
    std::vector<bool> hidden;
    ParseXmlPart(*zip_, name_, kWorkbookPart, kLargestIndexPart, [&](const QXmlStreamReader& xml) {
        if (Starts(xml, "sheet")) {
            names_.push_back(Utf8(xml.attributes().value(QLatin1String("name"))));
            ids.push_back(RelationId(xml.attributes()));
            const QStringView state = xml.attributes().value(QLatin1String("state"));
            hidden.push_back(!state.isEmpty() && state != QLatin1String("visible"));
        }
        return !Ends(xml, "sheets");
    });
    if (names_.empty()) throw AppError(name_ + Big5(" 沒有工作表"));
    std::map<QString, Sheet> targets;
    std::string styles = kDefaultStyles;
    if (zip_->Has(kWorkbookRelations))
        ParseXmlPart(*zip_, name_, kWorkbookRelations, kLargestIndexPart, [&](const QXmlStreamReader& xml) {
            if (!Starts(xml, "Relationship")) return true;
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView type = a.value(QLatin1String("Type"));
            const std::string part = PartPath(a.value(QLatin1String("Target")));
            if (type.endsWith(QLatin1String(kSharedStringsType))) sharedStringsPart_ = part;
            if (type.endsWith(QLatin1String(kStylesType))) styles = part;
            targets[a.value(QLatin1String("Id")).toString()] = {part, type.endsWith(QLatin1String(kWorksheetType))};
            return true;
        });
    if (sharedStringsPart_.empty() && zip_->Has(kDefaultSharedStrings)) sharedStringsPart_ = kDefaultSharedStrings;
    if (zip_->Has(styles)) LoadStyles(styles);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto found = targets.find(ids[i]);
        sheets_.push_back(found != targets.end() ? found->second : Sheet{{}, true});
        sheets_.back().hidden = hidden[i];
    }
}

XlsxWorkbook::~XlsxWorkbook() = default;

int XlsxWorkbook::SheetIndex(const std::string& name) const {
    const int count = static_cast<int>(names_.size());
    if (name.empty()) {
        for (int i = 0; i < count; ++i)
            if (sheets_[i].worksheet && !sheets_[i].hidden) return i;
        throw AppError(name_ + Big5(" 沒有顯示的工作表，只有圖表或隱藏的工作表（請以名稱選擇）"));
    }
    for (int i = 0; i < count; ++i)
        if (names_[i] == name) return i;
    for (int i = 0; i < count; ++i)
        if (QString::fromStdString(names_[i]).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0) return i;
    std::string there;
    for (const std::string& n : names_) {
        if (!there.empty()) there += Big5("、");
        there += Utf8ToBig5Lossy(n);
    }
    throw AppError(name_ + Big5(" 沒有名為「") + Utf8ToBig5Lossy(name) + Big5("」的工作表（有: ") + there + Big5("）"));
}

// The number format of each cell style (cellXfs), from the workbook's own formats or the built-in ones.
void XlsxWorkbook::LoadStyles(const std::string& part) {
    std::map<int, NumberLook> formats;
    bool inCellStyles = false;
    ParseXmlPart(*zip_, name_, part, kLargestStyles, [&](const QXmlStreamReader& xml) {
        if (Starts(xml, "numFmt")) {
            const QXmlStreamAttributes a = xml.attributes();
            formats[WholeNumber(a.value(QLatin1String("numFmtId")))] =
                NumberLookOf(Utf8(a.value(QLatin1String("formatCode"))));
        } else if (Starts(xml, "cellXfs")) {
            inCellStyles = true;
        } else if (Ends(xml, "cellXfs")) {
            return false;
        } else if (inCellStyles && Starts(xml, "xf")) {
            const int id = WholeNumber(xml.attributes().value(QLatin1String("numFmtId")));
            const auto custom = formats.find(id);
            looks_.push_back(custom != formats.end() ? custom->second : BuiltInNumberLook(id));
        }
        return true;
    });
}

void XlsxWorkbook::LoadSharedStrings() const {
    // A workbook with no text has no shared strings, whatever its relationships say.
    if (sharedLoaded_ || sharedStringsPart_.empty() || !zip_->Has(sharedStringsPart_)) return;
    StringItem item;
    ParseXmlPart(*zip_, name_, sharedStringsPart_, kLargestSharedStrings, [&](const QXmlStreamReader& xml) {
        item.Take(xml);
        if (Ends(xml, "si")) {
            sharedText_ += Utf8(item.Take());
            sharedEnds_.push_back(sharedText_.size());
        }
        return true;
    });
    sharedText_.shrink_to_fit();
    sharedEnds_.shrink_to_fit();
    sharedLoaded_ = true;
}

std::string_view XlsxWorkbook::SharedString(std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : sharedEnds_[index - 1];
    return std::string_view(sharedText_).substr(start, sharedEnds_[index] - start);
}

void XlsxWorkbook::ReadRows(int index, const RowVisitor& visit) const {
    const Sheet& sheet = sheets_.at(static_cast<std::size_t>(index));
    const std::string where = name_ + Big5(" 工作表「") + Utf8ToBig5Lossy(names_[index]) + Big5("」");
    if (!sheet.worksheet) throw AppError(where + Big5("是圖表，不是工作表"));
    if (sheet.part.empty()) throw AppError(where + Big5("在活頁簿中找不到"));
    LoadSharedStrings();

    std::vector<std::string> cells;
    int row = 0;
    std::string rowText;  // the row as the sheet spells it, for a number out of range
    std::uint64_t sharedDrawn = 0;
    int column = 0;
    CellType type = CellType::Number;
    NumberLook look;
    QString stored;
    bool inValue = false;
    bool inInline = false;
    StringItem inlineText;
    const auto malformed = [&](const std::string& what) {
        throw AppError(where + Big5(" 第 ") + (rowText.empty() ? std::to_string(row) : rowText) + Big5(" 列: ") + what);
    };
    const auto shown = [&]() -> std::string {
        switch (type) {
            case CellType::Shared: {
                const int i = WholeNumber(stored);
                if (i < 0 || static_cast<std::size_t>(i) >= sharedEnds_.size()) malformed(Big5("儲存格指向不存在的共用字串"));
                const std::string_view text = SharedString(static_cast<std::size_t>(i));
                sharedDrawn += text.size();
                if (sharedDrawn > kLargestSharedText)
                    malformed(Big5("儲存格取用的共用字串合計大於 ") + MebibyteText(kLargestSharedText) +
                              Big5("，超過能讀取的上限"));
                return std::string(text);
            }
            case CellType::Inline: return Utf8(inlineText.Take());
            case CellType::Boolean: return stored == QLatin1String("1") ? "TRUE" : "FALSE";
            case CellType::Text: return Utf8(stored);
            case CellType::Number: break;
        }
        return NumberAsShown(Utf8(stored), look);
    };
    ParseXmlPart(*zip_, name_, sheet.part, kLargestSheet, [&](const QXmlStreamReader& xml) {
        if (inInline) inlineText.Take(xml);
        if (xml.isCharacters() && inValue) {
            stored += xml.text();
        } else if (Starts(xml, "row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            row = r.isEmpty() ? row + 1 : WholeNumber(r);
            if (row < 1 || row > kMostSheetRows) {
                // Past an int, the number read is no number: the row is named as written.
                rowText = Utf8ToBig5Lossy(Utf8(r.left(kMostRowTextShown)));
                malformed(Big5("列號超出工作表的範圍"));
            }
            column = 0;
            cells.clear();
        } else if (Starts(xml, "c")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            column = r.isEmpty() ? column + 1 : ColumnOf(r);
            if (column < 1 || column > kMostSheetColumns) malformed(Big5("儲存格的欄超出工作表的範圍"));
            type = TypeOf(xml.attributes().value(QLatin1String("t")));
            const int style = WholeNumber(xml.attributes().value(QLatin1String("s")));
            look = style >= 0 && static_cast<std::size_t>(style) < looks_.size() ? looks_[static_cast<std::size_t>(style)]
                                                                                 : NumberLook{};
            stored.clear();
        } else if (Starts(xml, "v")) {
            inValue = true;
        } else if (Ends(xml, "v")) {
            inValue = false;
        } else if (Starts(xml, "is")) {
            inInline = true;
        } else if (Ends(xml, "is")) {
            inInline = false;
        } else if (Ends(xml, "c")) {
            std::string text = shown();
            if (!text.empty()) {
                if (cells.size() < static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column));
                cells[static_cast<std::size_t>(column) - 1] = std::move(text);
            }
        } else if (Ends(xml, "row")) {
            return cells.empty() || visit(row, cells);
        }
        return !Ends(xml, "sheetData");
    });
}
