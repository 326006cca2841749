// Joined with libqpdf: it copies the pages of one PDF into another with every object
// they use, and writes the result without touching the compressed page contents.
#include "page/pdf_join.h"

#include <QIODevice>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

#include "page/layer_spill.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// Fast rather than small: the layers are short runs of placements that deflate well
// at any level, and zlib's default level costs several times the time.
constexpr int kDeflateLevel = 1;

class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& out) : Pipeline("device", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override {
        if (out_.write(reinterpret_cast<const char*>(data), static_cast<qint64>(len)) != static_cast<qint64>(len))
            throw PdfWriteFailed(out_.errorString().toStdString());
    }
    void finish() override {}

private:
    QIODevice& out_;
};

// The forms, in one dictionary every page shares: bars of unit height.
QPDFObjectHandle MakeForms(QPDF& pdf, const std::vector<std::vector<int>>& shapes) {
    QPDFObjectHandle forms = QPDFObjectHandle::newDictionary();
    for (std::size_t id = 0; id < shapes.size(); ++id) {
        const std::vector<int>& bars = shapes[id];
        std::string content;
        int right = 0;
        for (std::size_t i = 0; i + 1 < bars.size(); i += 2) {
            content += std::to_string(bars[i]) + " 0 " + std::to_string(bars[i + 1]) + " 1 re\n";
            right = std::max(right, bars[i] + bars[i + 1]);
        }
        content += "f\n";
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&pdf, content);
        QPDFObjectHandle dict = form.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                                     QPDFObjectHandle::newInteger(0), QPDFObjectHandle::newInteger(0),
                                     QPDFObjectHandle::newInteger(right), QPDFObjectHandle::newInteger(1)}));
        forms.replaceKey("/B" + std::to_string(id), form);
    }
    return pdf.makeIndirectObject(forms);
}

// Every object costs the join a few hundred bytes until the end, so a part's pages are
// slimmed before they are taken: the pages of a part share one resource dictionary and
// one media box where theirs are alike, an empty list of annotations goes, and the
// contents' lengths, which the writer works out afresh, are not taken as objects of their own.
class Slimmer {
public:
    explicit Slimmer(QPDF& pdf) : pdf_(pdf) {}

    void Slim(QPDFObjectHandle page) {
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (annotations.isArray() && annotations.getArrayNItems() == 0) page.removeKey("/Annots");
        Share(page, "/MediaBox", boxes_);
        Share(page, "/Resources", resources_);
        QPDFObjectHandle contents = page.getKey("/Contents");
        if (contents.isStream()) {
            Direct(contents);
        } else if (contents.isArray()) {
            for (int i = 0; i < contents.getArrayNItems(); ++i) Direct(contents.getArrayItem(i));
        }
    }

private:
    void Share(QPDFObjectHandle page, const std::string& key, std::map<std::string, QPDFObjectHandle>& seen) {
        QPDFObjectHandle value = page.getKey(key);
        if (!value.isDictionary() && !value.isArray()) return;
        const auto [it, fresh] = seen.try_emplace(value.unparseResolved());
        if (fresh) it->second = value.isIndirect() ? value : pdf_.makeIndirectObject(value);
        page.replaceKey(key, it->second);
    }

    static void Direct(QPDFObjectHandle stream) {
        if (!stream.isStream()) return;
        QPDFObjectHandle dict = stream.getDict();
        QPDFObjectHandle length = dict.getKey("/Length");
        if (length.isIndirect() && length.isInteger())
            dict.replaceKey("/Length", QPDFObjectHandle::newInteger(length.getIntValue()));
    }

    QPDF& pdf_;
    std::map<std::string, QPDFObjectHandle> boxes_;
    std::map<std::string, QPDFObjectHandle> resources_;
};

// Lays the layers of a part under its pages, each read back from its spill when written.
class Underlayer {
public:
    Underlayer(QPDF& pdf, QPDFObjectHandle forms) : pdf_(pdf), forms_(forms) {}

    void LayUnder(QPDFObjectHandle page, LayerSpill& spill, std::size_t n) {
        if (spill.Empty(n)) return;
        QPDFObjectHandle layer = QPDFObjectHandle::newStream(&pdf_);
        LayerSpill* from = &spill;
        layer.replaceStreamData([from, n](Pipeline* pipeline) {
            const std::string bytes = from->Read(n);
            pipeline->write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
            pipeline->finish();
        }, flate_, none_);
        QPDFPageObjectHelper(page).addPageContents(layer, true);
        QPDFObjectHandle resources = page.getKey("/Resources");
        if (!resources.isDictionary()) {
            resources = pdf_.makeIndirectObject(QPDFObjectHandle::newDictionary());
            page.replaceKey("/Resources", resources);
        }
        QPDFObjectHandle xobjects = resources.getKey("/XObject");
        if (xobjects.isSameObjectAs(forms_)) return;  // resources its part's pages share
        if (!xobjects.isDictionary() || xobjects.getKeys().empty()) {  // Qt gives every page one, empty or not
            resources.replaceKey("/XObject", forms_);
            return;
        }
        for (const std::string& name : forms_.getKeys()) xobjects.replaceKey(name, forms_.getKey(name));
    }

private:
    QPDF& pdf_;
    QPDFObjectHandle forms_;
    const QPDFObjectHandle flate_ = QPDFObjectHandle::newName("/FlateDecode");
    const QPDFObjectHandle none_ = QPDFObjectHandle::newNull();
};

// A stream of its own on the descriptor, closed by qpdf, leaving the descriptor open.
FILE* OpenPart(int descriptor) {
    const int own = ::dup(descriptor);
    FILE* file = own < 0 ? nullptr : ::fdopen(own, "rb");
    if (!file) {
        if (own >= 0) ::close(own);
        throw std::runtime_error("cannot read a part");
    }
    std::rewind(file);
    return file;
}

std::unique_ptr<QPDF> Open(const PdfPart& part, std::size_t n) {
    auto pdf = std::make_unique<QPDF>();
    if (part.descriptor < 0)
        pdf->processMemoryFile("part", part.bytes.data(), part.bytes.size());
    else
        pdf->processFile(("part " + std::to_string(n + 1)).c_str(), OpenPart(part.descriptor), true);
    return pdf;
}

// Takes a part's pages, slimmed, with the layers under them.
void TakePages(QPDF& joined, QPDF& part, const PdfPart& source, Underlayer* under) {
    Slimmer slimmer(part);
    const std::vector<QPDFObjectHandle> pages = part.getAllPages();
    if (source.layers && source.firstLayer + pages.size() > source.layers->Pages())
        throw std::logic_error("more pages than layers");
    const bool own = &joined == &part;
    for (const QPDFObjectHandle& page : pages) {
        slimmer.Slim(page);
        if (!own) joined.addPage(page, false);
    }
    if (!under || !source.layers) return;
    const std::vector<QPDFObjectHandle>& all = joined.getAllPages();
    const std::size_t first = all.size() - pages.size();
    for (std::size_t i = 0; i < pages.size(); ++i) under->LayUnder(all[first + i], *source.layers, source.firstLayer + i);
}

}  // namespace

void JoinPdfs(const std::vector<PdfPart>& parts, const std::vector<std::vector<int>>& shapes, QIODevice& out,
              int rotate) {
    try {
        if (parts.empty()) throw std::logic_error("no parts");
        const std::unique_ptr<QPDF> joined = Open(parts.front(), 0);
        const bool layered = !shapes.empty() || std::any_of(parts.begin(), parts.end(), [](const PdfPart& p) {
            return p.layers && p.layers->AnyLayer();
        });
        std::unique_ptr<Underlayer> under;
        if (layered) under = std::make_unique<Underlayer>(*joined, MakeForms(*joined, shapes));
        TakePages(*joined, *joined, parts.front(), under.get());
        for (std::size_t i = 1; i < parts.size(); ++i) {
            // What the join copied needs no more of the part than its file.
            const std::unique_ptr<QPDF> part = Open(parts[i], i);
            TakePages(*joined, *part, parts[i], under.get());
        }
        if (rotate != 0)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*joined).getAllPages()) page.rotatePage(rotate, false);
        DevicePipeline pipeline(out);
        QPDFWriter writer(*joined);
        writer.setOutputPipeline(&pipeline);
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
    } catch (const PdfWriteFailed&) {
        throw;
    } catch (const std::exception& e) {
        throw AppError(Big5("無法合併PDF檔 ") + e.what());
    }
}

std::string Deflated(const std::string& content) {
    static std::once_flag level;
    std::call_once(level, [] { Pl_Flate::setCompressionLevel(kDeflateLevel); });
    std::string deflated;
    Pl_String sink("deflated", nullptr, deflated);
    Pl_Flate flate("deflate", &sink, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    flate.finish();
    return deflated;
}
