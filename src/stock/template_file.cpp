#include "stock/template_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QXmlStreamReader>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

struct ShapeElement {
    const char* element;
    LabelShape shape;
};

const ShapeElement kShapes[] = {
    {"Label-rectangle", LabelShape::Rectangle}, {"Label-round", LabelShape::Round},
    {"Label-ellipse", LabelShape::Ellipse},     {"Label-cd", LabelShape::Cd},
    {"Label-path", LabelShape::Path},           {"Label-continuous", LabelShape::Continuous},
};

const char* const kIgnoredRoots[] = {"Glabels-categories", "Glabels-vendors"};

// More labels a sheet than any product has, and few enough to list every place.
constexpr int kMostAlongSide = 1000;

// Many times the database's largest template file, and few enough bytes that a file that
// never ends is refused before it costs memory.
constexpr qint64 kLargestTemplateFile = 4 * 1024 * 1024;
constexpr const char* kLargestTemplateFileName = "4 MiB";

// The file read into memory first, so that a product found wanting is dropped whole,
// wherever inside it the fault lies.
struct Element {
    QString name;
    QXmlStreamAttributes attributes;
    qint64 line = 0;
    std::vector<Element> children;
};

// Products lie four deep (file, product, label, layout); anything deeper is passed over
// unread, so that no nesting, however deep, can exhaust the stack.
constexpr int kDeepestKept = 6;

Element ReadElement(QXmlStreamReader& xml, int depth) {
    Element element{xml.name().toString(), xml.attributes(), xml.lineNumber(), {}};
    while (xml.readNextStartElement()) {
        if (depth < kDeepestKept)
            element.children.push_back(ReadElement(xml, depth + 1));
        else
            xml.skipCurrentElement();
    }
    return element;
}

// Why one product or paper size is left out.
struct Skip {
    std::string reason;  // UTF-8
};

std::string Text(const Element& e, const char* name) {
    return e.attributes.value(QLatin1String(name)).toString().toStdString();
}

// An empty value is no value: the database has x0="" for a first label at the edge.
bool Has(const Element& e, const char* name) {
    return !e.attributes.value(QLatin1String(name)).trimmed().isEmpty();
}

std::string Required(const Element& e, const char* name) {
    if (!Has(e, name)) throw Skip{e.name.toStdString() + " 缺少 " + name};
    return Text(e, name);
}

double Length(const Element& e, const char* name, double fallback) {
    if (!Has(e, name)) return fallback;
    const std::string text = Text(e, name);
    const std::optional<double> length = ParseLength(text);
    if (!length) throw Skip{e.name.toStdString() + " 的 " + name + " \"" + text + "\" 不是長度"};
    return *length;
}

Micrometres Size(const Element& e, const char* name) {
    const Micrometres size = Rounded(Length(e, name, 0));
    if (!Has(e, name) || size <= 0) throw Skip{e.name.toStdString() + " 缺少大於零的 " + name};
    return size;
}

int Count(const Element& e, const char* name) {
    const std::string text = Required(e, name);
    bool ok = false;
    const int n = QString::fromStdString(text).trimmed().toInt(&ok);
    if (!ok || n < 1 || n > kMostAlongSide)
        throw Skip{e.name.toStdString() + " 的 " + name + " \"" + text + "\" 不是 1 至 1000 的整數"};
    return n;
}

StockLayout ReadLayout(const Element& e) {
    StockLayout layout{Count(e, "nx"), Count(e, "ny"), Length(e, "x0", 0), Length(e, "y0", 0),
                       Length(e, "dx", 0), Length(e, "dy", 0)};
    if (layout.dx < 0 || layout.dy < 0) throw Skip{"Layout 的 dx 或 dy 小於零"};
    return layout;
}

void ReadRectangle(const Element& e, LabelStock& stock) {
    stock.width = Size(e, "width");
    stock.height = Size(e, "height");
    stock.round = Rounded(Length(e, "round", 0));
    const double waste = Length(e, "waste", 0);
    stock.xWaste = Rounded(Length(e, "x_waste", waste));
    stock.yWaste = Rounded(Length(e, "y_waste", waste));
    for (const Element& child : e.children)
        if (child.name == QLatin1String("Layout")) stock.layouts.push_back(ReadLayout(child));
    if (stock.layouts.empty()) throw Skip{"Label-rectangle 沒有 Layout"};
    if (const long long count = LabelCount(stock); count > kMostLabelsASheet) throw Skip{TooManyLabels(count)};
}

void ReadShape(const Element& product, LabelStock& stock) {
    for (const Element& child : product.children)
        for (const ShapeElement& s : kShapes)
            if (child.name == QLatin1String(s.element)) {
                stock.shape = s.shape;
                if (s.shape == LabelShape::Rectangle) ReadRectangle(child, stock);
                return;
            }
    throw Skip{"沒有標籤形狀"};
}

LabelStock ReadProduct(const Element& e, const std::string& path) {
    LabelStock stock;
    stock.brand = Required(e, "brand");
    stock.part = Required(e, "part");
    stock.file = path;
    stock.description = Has(e, "_description") ? Text(e, "_description") : Text(e, "description");
    if (Has(e, "equiv")) {
        stock.equivalentOf = Text(e, "equiv");
        return stock;
    }
    stock.paperId = Required(e, "size");
    if (stock.paperId == "Other") {
        stock.paperWidth = Size(e, "width");
        stock.paperHeight = Size(e, "height");
    }
    ReadShape(e, stock);
    return stock;
}

PaperSize ReadPaper(const Element& e) { return {Required(e, "id"), Size(e, "width"), Size(e, "height")}; }

std::string Warning(const std::string& path, qint64 line, const std::string& what, const std::string& reason) {
    return Utf8ToBig5Lossy("範本檔 " + path + " 第 " + std::to_string(line) + " 行：略過" + what + "：" + reason);
}

std::string ProductName(const Element& e) {
    const std::string name = Text(e, "brand") + " " + Text(e, "part");
    return name == " " ? std::string() : " " + name;
}

}  // namespace

TemplateFile ReadTemplateFile(const std::string& path) {
    const auto refuse = [&](const std::string& why) { return AppError(Utf8ToBig5Lossy(why)); };
    const auto unusable = [&](const struct stat& st) -> std::optional<AppError> {
        if (!S_ISREG(st.st_mode)) return refuse("範本檔 " + path + " 不是一般檔案");
        if (st.st_size > kLargestTemplateFile)
            return refuse("範本檔 " + path + " 大於 " + kLargestTemplateFileName);
        return std::nullopt;
    };
    // A FIFO or a device is never opened: a FIFO with no writer would hold the catalogue up
    // for good, and a device may never end. Opened without waiting all the same, in case the
    // name comes to stand for one in between.
    struct stat named {};
    if (::stat(path.c_str(), &named) == 0)
        if (const std::optional<AppError> error = unusable(named)) throw *error;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throw refuse("無法開啟範本檔 " + path + " (" + std::strerror(errno) + ")");
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw refuse("無法開啟範本檔 " + path + " (" + file.errorString().toStdString() + ")");
    }
    struct stat opened {};
    if (::fstat(fd, &opened) == 0)
        if (const std::optional<AppError> error = unusable(opened)) throw *error;
    const QByteArray bytes = file.read(kLargestTemplateFile + 1);  // a file grown since is still held to the cap
    if (file.error() != QFileDevice::NoError)
        throw refuse("無法讀取範本檔 " + path + " (" + file.errorString().toStdString() + ")");
    if (bytes.size() > kLargestTemplateFile) throw refuse("範本檔 " + path + " 大於 " + kLargestTemplateFileName);
    return ReadTemplateText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), path);
}

TemplateFile ReadTemplateText(std::string_view bytes, const std::string& path) {
    QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    std::unique_ptr<Element> root;
    if (xml.readNextStartElement()) root = std::make_unique<Element>(ReadElement(xml, 1));
    while (!xml.atEnd() && !xml.hasError()) xml.readNext();  // whatever follows the root must be well-formed too
    if (xml.hasError())
        throw AppError(Utf8ToBig5Lossy("範本檔 " + path + " 第 " + std::to_string(xml.lineNumber()) +
                                       " 行不是正確的 XML：" + xml.errorString().toStdString()));

    TemplateFile read;
    const QString kind = root ? root->name : QString();
    for (const char* ignored : kIgnoredRoots)
        if (kind == QLatin1String(ignored)) return read;
    const bool products = kind == QLatin1String("Glabels-templates");
    if (!products && kind != QLatin1String("Glabels-paper-sizes"))
        throw AppError(Utf8ToBig5Lossy("範本檔 " + path + " 不是標籤範本檔"));
    const QLatin1String wanted(products ? "Template" : "Paper-size");
    for (const Element& e : root->children) {
        if (e.name != wanted) continue;
        try {
            if (products)
                read.products.push_back(ReadProduct(e, path));
            else
                read.papers.push_back(ReadPaper(e));
        } catch (const Skip& skip) {
            read.warnings.push_back(
                Warning(path, e.line, products ? "標籤紙" + ProductName(e) : "紙張 " + Text(e, "id"), skip.reason));
        }
    }
    return read;
}
