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
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>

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

void LayUnder(QPDF& pdf, QPDFPageObjectHelper& page, std::string& under, QPDFObjectHandle forms) {
    QPDFObjectHandle layer = QPDFObjectHandle::newStream(&pdf, under);
    std::string().swap(under);
    layer.getDict().replaceKey("/Filter", QPDFObjectHandle::newName("/FlateDecode"));
    page.addPageContents(layer, true);
    QPDFObjectHandle resources = page.getAttribute("/Resources", true);
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        page.getObjectHandle().replaceKey("/Resources", resources);
    }
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    if (!xobjects.isDictionary() || xobjects.getKeys().empty()) {  // Qt gives every page one, empty or not
        resources.replaceKey("/XObject", forms);
        return;
    }
    for (const std::string& name : forms.getKeys()) xobjects.replaceKey(name, forms.getKey(name));
}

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

}  // namespace

void JoinPdfs(std::vector<PdfPart>& parts, const std::vector<std::vector<int>>& shapes, QIODevice& out,
              int rotate) {
    try {
        std::vector<std::unique_ptr<QPDF>> pdfs;
        for (const PdfPart& part : parts) {
            pdfs.push_back(std::make_unique<QPDF>());
            if (part.descriptor < 0)
                pdfs.back()->processMemoryFile("part", part.bytes.data(), part.bytes.size());
            else
                pdfs.back()->processFile(("part " + std::to_string(pdfs.size())).c_str(), OpenPart(part.descriptor), true);
        }
        QPDF& first = *pdfs.front();
        QPDFPageDocumentHelper joined(first);
        for (std::size_t i = 1; i < pdfs.size(); ++i)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdfs[i]).getAllPages())
                joined.addPage(page, false);
        if (!shapes.empty() || std::any_of(parts.begin(), parts.end(), [](const PdfPart& p) {
                return std::any_of(p.under.begin(), p.under.end(), [](const std::string& s) { return !s.empty(); });
            })) {
            const QPDFObjectHandle forms = MakeForms(first, shapes);
            std::vector<QPDFPageObjectHelper> pages = joined.getAllPages();
            std::size_t n = 0;
            for (PdfPart& part : parts)
                for (std::string& under : part.under) {
                    if (n >= pages.size()) throw std::logic_error("more layers than pages");
                    if (!under.empty()) LayUnder(first, pages[n], under, forms);
                    ++n;
                }
        }
        if (rotate != 0)
            for (QPDFPageObjectHelper& page : joined.getAllPages()) page.rotatePage(rotate, false);
        DevicePipeline pipeline(out);
        QPDFWriter writer(first);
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
