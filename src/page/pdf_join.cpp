// Parts are read with libqpdf, and the joined PDF is written by PdfObjectWriter as the
// parts' objects are copied: qpdf's own writer would need every part's pages at once.
#include "page/pdf_join.h"

#include <unistd.h>

#include <QIODevice>
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "page/layer_spill.h"
#include "page/pdf_object_writer.h"
#include "text/app_error.h"
#include "text/big5.h"

namespace {

// Fast rather than small: the layers are short runs of placements that deflate well
// at any level, and zlib's default level costs several times the time.
constexpr int kDeflateLevel = 1;

std::string Ref(int n) { return std::to_string(n) + " 0 R"; }

// What the join keeps across parts: the page tree's root and its kids, one node a part.
struct Joined {
    int pages = 0;
    std::vector<int> nodes;
    long long count = 0;
    int rotate = 0;
};

// A part's PDF read from its file, for as long as its pages are copied.
std::string ReadPart(const PdfPart& part) {
    std::string bytes(static_cast<std::size_t>(part.size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(part.descriptor, bytes.data() + done, bytes.size() - done,
                                    static_cast<off_t>(part.offset + static_cast<long long>(done)));
        if (got <= 0) throw std::runtime_error(std::string("cannot read a part: ") +
                                               (got < 0 ? std::strerror(errno) : "it ends early"));
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

// Copies one part's pages into the PDF being written, each object of the part once, as
// it is first met, numbered afresh. The pages of a part share their resources and media
// box wherever theirs read alike, as Qt's writer gives every page its own.
class PartCopy {
public:
    PartCopy(PdfObjectWriter& writer, Joined& joined, const ToUnicodeFixes* toUnicode)
        : writer_(writer), joined_(joined), toUnicode_(toUnicode) {}

    // The part's pages under a node of their own, each over the layer its part puts under it.
    void Pages(QPDF& pdf, LayerSpill* layers) {
        pdf.pushInheritedAttributesToPage();
        const int node = writer_.Reserve();
        std::string kids;
        const std::vector<QPDFObjectHandle>& pages = pdf.getAllPages();
        for (const QPDFObjectHandle& page : pages) {
            const int n = writer_.Reserve();
            numbers_[page.getObjGen()] = n;
            kids += Ref(n) + " ";
            Page(page, n, node, layers ? layers->Next() : std::string());
            Drain();
        }
        writer_.Object(node, "<</Type/Pages/Parent " + Ref(joined_.pages) + "/Kids[" + kids +
                                 "]/Count " + std::to_string(pages.size()) + ">>");
        joined_.nodes.push_back(node);
        joined_.count += static_cast<long long>(pages.size());
    }

    // The entries of the part's catalog besides its pages, to carry into the joined one.
    std::string CatalogEntries(QPDF& pdf) {
        std::string entries;
        QPDFObjectHandle root = pdf.getRoot();
        for (const std::string& key : root.getKeys())
            if (key != "/Pages" && key != "/Type") entries += Key(key) + Value(root.getKey(key));
        Drain();
        return entries;
    }

    // The part's document information, written; 0 when it has none.
    int Info(QPDF& pdf) {
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (!info.isDictionary()) return 0;
        const int n = info.isIndirect() ? Number(info) : Shared(Direct(info));
        Drain();
        return n;
    }

private:
    void Page(QPDFObjectHandle page, int n, int node, const std::string& layer) {
        std::string body = "<</Type/Page/Parent " + Ref(node);
        std::string under;  // the layer, first of the page's contents
        if (!layer.empty()) {
            const int stream = writer_.Reserve();
            writer_.Stream(stream, "/Filter/FlateDecode", layer);
            under = Ref(stream) + " ";
        }
        if (!page.hasKey("/Contents") && !under.empty()) body += "/Contents[" + under + "]";
        int rotate = joined_.rotate;
        for (const std::string& key : page.getKeys()) {
            QPDFObjectHandle value = page.getKey(key);
            if (key == "/Type" || key == "/Parent" || value.isNull()) continue;
            if (key == "/Annots" && value.isArray() && value.getArrayNItems() == 0) continue;
            if (key == "/Rotate" && value.isInteger()) {
                rotate += static_cast<int>(value.getIntValue());
            } else if (key == "/Contents") {
                body += "/Contents[" + under;
                if (value.isArray())
                    for (const QPDFObjectHandle& stream : value.getArrayAsVector()) body += Value(stream) + " ";
                else
                    body += Value(value);
                body += "]";
            } else if (key == "/Resources" && value.isDictionary()) {
                body += "/Resources " + Ref(Shared(Direct(value)));
            } else if (key == "/MediaBox" && value.isArray()) {
                body += "/MediaBox " + Ref(Shared(Direct(value)));
            } else {
                body += Key(key) + Value(value);
            }
        }
        rotate = (rotate % 360 + 360) % 360;
        if (rotate != 0) body += "/Rotate " + std::to_string(rotate);
        writer_.Object(n, body + ">>");
    }

    // One object for every distinct text, within the part.
    int Shared(const std::string& text) {
        const auto [it, fresh] = shared_.try_emplace(text, 0);
        if (fresh) {
            it->second = writer_.Reserve();
            writer_.Object(it->second, text);
        }
        return it->second;
    }

    int Number(QPDFObjectHandle object) {
        const auto [it, fresh] = numbers_.try_emplace(object.getObjGen(), 0);
        if (fresh) {
            it->second = writer_.Reserve();
            pending_.push_back(object);
        }
        return it->second;
    }

    static std::string Key(const std::string& key) { return QPDFObjectHandle::newName(key).unparse() + " "; }

    std::string Value(QPDFObjectHandle value) { return value.isIndirect() ? Ref(Number(value)) : Direct(value); }

    std::string Direct(QPDFObjectHandle value) {
        if (value.isDictionary()) {
            std::string text = "<<";
            for (const std::string& key : value.getKeys()) {
                QPDFObjectHandle item = value.getKey(key);
                if (key == "/ToUnicode" && toUnicode_ && !toUnicode_->empty() && item.isIndirect() && item.isStream())
                    maps_.insert(item.getObjGen());
                text += Key(key) + Value(item) + " ";
            }
            return text + ">>";
        }
        if (value.isArray()) {
            std::string text = "[";
            for (const QPDFObjectHandle& item : value.getArrayAsVector()) text += Value(item) + " ";
            return text + "]";
        }
        return value.unparse();
    }

    // Writes the objects met and not yet written, and those they lead to.
    void Drain() {
        while (!pending_.empty()) {
            QPDFObjectHandle object = pending_.front();
            pending_.pop_front();
            const int n = numbers_.at(object.getObjGen());
            if (!object.isStream()) {
                writer_.Object(n, Direct(object));
                continue;
            }
            if (maps_.count(object.getObjGen())) {
                ToUnicode(n, object);
                continue;
            }
            // The writer counts the data afresh; a length of its own would be an object for nothing.
            QPDFObjectHandle dictionary = object.getDict();
            std::string entries;
            for (const std::string& key : dictionary.getKeys())
                if (key != "/Length") entries += Key(key) + Value(dictionary.getKey(key));
            const std::shared_ptr<Buffer> data = object.getRawStreamData();
            writer_.Stream(n, entries,
                           std::string_view(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
        }
    }

    // A font's map back to text, decoded, its names fixed, and compressed again.
    void ToUnicode(int n, QPDFObjectHandle stream) {
        const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        const std::string cmap(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        writer_.Stream(n, "/Filter/FlateDecode", Deflated(FixedToUnicode(cmap, *toUnicode_)));
    }

    PdfObjectWriter& writer_;
    Joined& joined_;
    const ToUnicodeFixes* toUnicode_;
    std::set<QPDFObjGen> maps_;  // the fonts' maps back to text met, to be fixed
    std::map<QPDFObjGen, int> numbers_;
    std::deque<QPDFObjectHandle> pending_;
    std::unordered_map<std::string, int> shared_;
};

}  // namespace

void JoinPdfs(const std::vector<PdfPart>& parts, QIODevice& out, int rotate) {
    try {
        if (parts.empty()) throw std::logic_error("no parts");
        std::unique_ptr<PdfObjectWriter> writer;
        Joined joined;
        joined.rotate = rotate;
        int catalog = 0;
        int info = 0;
        std::string catalogEntries;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The part's objects are let go with it: what the join copied needs none of them.
            const std::string read = parts[i].descriptor < 0 ? std::string() : ReadPart(parts[i]);
            const std::string& bytes = parts[i].descriptor < 0 ? parts[i].bytes : read;
            QPDF pdf;
            pdf.processMemoryFile(("part " + std::to_string(i + 1)).c_str(), bytes.data(), bytes.size());
            if (!writer) {
                writer = std::make_unique<PdfObjectWriter>(out, pdf.getPDFVersion());
                catalog = writer->Reserve();
                joined.pages = writer->Reserve();
            }
            PartCopy copy(*writer, joined, parts[i].toUnicode);
            if (i == 0) {
                catalogEntries = copy.CatalogEntries(pdf);
                info = copy.Info(pdf);
            }
            copy.Pages(pdf, parts[i].layers);
        }
        std::string kids;
        for (const int node : joined.nodes) kids += Ref(node) + " ";
        writer->Object(joined.pages, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(joined.count) + ">>");
        writer->Object(catalog, "<</Type/Catalog/Pages " + Ref(joined.pages) + catalogEntries + ">>");
        writer->Finish(catalog, info);
    } catch (const PdfWriteFailed&) {
        throw;
    } catch (const AppError&) {  // the temporary folder, named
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
