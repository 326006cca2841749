// Joined with libqpdf: it copies the pages of one PDF into another with every object
// they use, and writes the result without touching the compressed page contents.
#include "page/pdf_join.h"

#include <QIODevice>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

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

void JoinPdfs(const std::vector<int>& parts, QIODevice& out) {
    try {
        std::vector<std::unique_ptr<QPDF>> pdfs;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            pdfs.push_back(std::make_unique<QPDF>());
            pdfs.back()->processFile(("part " + std::to_string(i + 1)).c_str(), OpenPart(parts[i]), true);
        }
        QPDFPageDocumentHelper joined(*pdfs.front());
        for (std::size_t i = 1; i < pdfs.size(); ++i)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdfs[i]).getAllPages())
                joined.addPage(page, false);
        DevicePipeline pipeline(out);
        QPDFWriter writer(*pdfs.front());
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
