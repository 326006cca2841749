#include "page/pdf_object_writer.h"

#include <unistd.h>

#include <QFile>
#include <QIODevice>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "page/unnamed_file.h"

namespace {

// One line of the cross-reference table, as the format fixes it: 20 bytes.
constexpr int kEntryBytes = 20;
// Places wait in memory a block at a time: 64 KiB of table once written out.
constexpr int kBlockEntries = 3276;
constexpr std::size_t kDeviceChunk = 1 << 20;
// The table gives a place ten digits.
constexpr long long kFarthestPlace = 9'999'999'999;

void Entry(char* to, long long place) {
    char line[kEntryBytes + 1];
    std::snprintf(line, sizeof line, "%010lld 00000 n \n", place);
    std::memcpy(to, line, kEntryBytes);
}

}  // namespace

PdfObjectWriter::PdfObjectWriter(QIODevice& out, const std::string& version)
    : out_(out), table_(UnnamedTemporaryFile()) {
    // The comment of high bytes marks the file as binary for programs that guess.
    Put("%PDF-" + version + "\n%\xE2\xE3\xCF\xD3\n");
    blocks_[0].written = 1;  // object 0 heads the list of free objects
}

PdfObjectWriter::~PdfObjectWriter() = default;

int PdfObjectWriter::Reserve() {
    const int n = next_++;
    Block& block = blocks_[n / kBlockEntries];
    if (block.places.empty()) block.places.resize(kBlockEntries, -1);
    return n;
}

void PdfObjectWriter::Begin(int n) {
    if (offset_ > kFarthestPlace) throw std::length_error("a PDF larger than its table of objects can place (10 GB)");
    const auto it = blocks_.find(n / kBlockEntries);
    if (n <= 0 || n >= next_ || it == blocks_.end() || it->second.places[n % kBlockEntries] >= 0)
        throw std::logic_error("an object written that was not reserved, or twice");
    Block& block = it->second;
    block.places[n % kBlockEntries] = offset_;
    // A block is complete once all its numbers are given out and written.
    if (++block.written == kBlockEntries) {
        Spill(it->first, block);
        blocks_.erase(it);
    }
    Put(std::to_string(n) + " 0 obj\n");
}

void PdfObjectWriter::Object(int n, std::string_view value) {
    Begin(n);
    Put(value);
    Put("\nendobj\n");
}

void PdfObjectWriter::Stream(int n, std::string_view entries, std::string_view data) {
    Begin(n);
    Put("<<");
    Put(entries);
    Put("/Length " + std::to_string(data.size()) + ">>\nstream\n");
    Put(data);
    Put("\nendstream\nendobj\n");
}

void PdfObjectWriter::Finish(int catalog, int info) {
    const int size = next_;
    for (auto& [number, block] : blocks_) {
        const int last = std::min(kBlockEntries, size - number * kBlockEntries);
        if (block.written != last) throw std::logic_error("an object reserved was never written");
        block.places.resize(static_cast<std::size_t>(last));
        Spill(number, block);
    }
    blocks_.clear();
    const long long table = offset_;
    Put("xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n");
    // The table waits on disk; it goes out a chunk at a time, the free entry before it written above.
    // A small table takes a chunk its own size: a whole one, zeroed, was 300 of the 2,100 pages
    // a one-label run faulted in.
    long long from = kEntryBytes;
    const long long end = static_cast<long long>(size) * kEntryBytes;
    std::string chunk(static_cast<std::size_t>(std::min<long long>(kDeviceChunk / kEntryBytes * kEntryBytes, end - from)),
                      '\0');
    while (from < end) {
        const std::size_t want = static_cast<std::size_t>(std::min<long long>(chunk.size(), end - from));
        const ssize_t got = ::pread(table_->handle(), chunk.data(), want, from);
        if (got <= 0) throw TemporaryFolderError(got < 0 ? std::strerror(errno) : "the table ends early");
        Put(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        from += got;
    }
    std::string trailer = "trailer\n<</Size " + std::to_string(size) + "/Root " + std::to_string(catalog) + " 0 R";
    if (info > 0) trailer += "/Info " + std::to_string(info) + " 0 R";
    Put(trailer + ">>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    Drain();
}

void PdfObjectWriter::Put(std::string_view bytes) {
    pending_ += bytes;
    offset_ += static_cast<long long>(bytes.size());
    if (pending_.size() >= kDeviceChunk) Drain();
}

void PdfObjectWriter::Drain() {
    const qint64 size = static_cast<qint64>(pending_.size());
    if (size > 0 && out_.write(pending_.data(), size) != size) throw PdfWriteFailed(out_.errorString().toStdString());
    pending_.clear();
}

void PdfObjectWriter::Spill(int block, const Block& places) {
    std::string lines(places.places.size() * kEntryBytes, '\0');
    for (std::size_t i = 0; i < places.places.size(); ++i) Entry(&lines[i * kEntryBytes], places.places[i]);
    const long long at = static_cast<long long>(block) * kBlockEntries * kEntryBytes;
    std::size_t done = 0;
    while (done < lines.size()) {
        const ssize_t put = ::pwrite(table_->handle(), lines.data() + done, lines.size() - done,
                                     static_cast<off_t>(at + static_cast<long long>(done)));
        if (put <= 0) throw TemporaryFolderError(put < 0 ? std::strerror(errno) : "nothing written");
        done += static_cast<std::size_t>(put);
    }
}
