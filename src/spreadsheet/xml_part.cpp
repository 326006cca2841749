#include "spreadsheet/xml_part.h"

#include <QByteArray>

#include "spreadsheet/zip_parts.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

struct Stop {};

}  // namespace

void ParseXmlPart(const ZipParts& zip, const std::string& name, const std::string& part, std::uint64_t most,
                  const std::function<bool(const QXmlStreamReader&)>& on) {
    QXmlStreamReader xml;
    const auto fail = [&] {
        const std::string reason =
            xml.hasError() ? Utf8ToBig5Lossy(xml.errorString().toStdString()) : Big5("文件不完整");
        throw AppError(name + Big5(" 的 ") + Utf8ToBig5Lossy(part) + Big5(" 不是有效的 XML（第 ") +
                       std::to_string(xml.lineNumber()) + Big5(" 行: ") + reason + Big5("）"));
    };
    bool ended = false;
    // The tokens up to where the data so far runs out; readNext takes up again after more is added.
    const auto drain = [&] {
        while (!ended) {
            xml.readNext();
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError) return;
            if (xml.hasError()) fail();
            // Qt lets a reference pass that a DTD outside the part might declare, and drops
            // its text: a cell would read short without a word.
            if (xml.tokenType() == QXmlStreamReader::EntityReference)
                throw AppError(name + Big5(" 的 ") + Utf8ToBig5Lossy(part) + Big5(" 第 ") +
                               std::to_string(xml.lineNumber()) + Big5(" 行有未宣告的實體 &") +
                               Utf8ToBig5Lossy(xml.name().toString().toStdString()) + Big5(";，無法讀取"));
            if (!on(xml)) throw Stop();
            ended = xml.tokenType() == QXmlStreamReader::EndDocument;
        }
    };
    try {
        zip.Stream(part, most, [&](std::string_view chunk) {
            if (ended) return;
            xml.addData(QByteArray(chunk.data(), static_cast<qsizetype>(chunk.size())));
            drain();
        });
        if (!ended) fail();
    } catch (const Stop&) {
    }
}
