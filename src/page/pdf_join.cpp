// Joined with libqpdf: it copies the pages of one PDF into another with every object
// they use, and writes the result without touching the compressed page contents.
#include "page/pdf_join.h"

#include <QIODevice>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <memory>
#include <stdexcept>

#include "text/app_error.h"
#include "text/big5.h"

namespace {

class DevicePipeline : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& out) : Pipeline("device", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t len) override {
        if (out_.write(reinterpret_cast<const char*>(data), static_cast<qint64>(len)) != static_cast<qint64>(len))
            throw std::runtime_error(out_.errorString().toStdString());
    }
    void finish() override {}

private:
    QIODevice& out_;
};

}  // namespace

void JoinPdfs(const std::vector<std::string>& parts, QIODevice& out) {
    try {
        std::vector<std::unique_ptr<QPDF>> pdfs;
        for (const std::string& part : parts) {
            pdfs.push_back(std::make_unique<QPDF>());
            pdfs.back()->processFile(part.c_str());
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
    } catch (const std::exception& e) {
        throw AppError(Big5("無法合併PDF檔 ") + e.what());
    }
}
