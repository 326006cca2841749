#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "page/pdf_write_failed.h"

class QFile;
class QIODevice;

// Writes a PDF object by object, each as soon as it is given, so that a PDF of any
// number of pages costs the same memory. Only where each object lies waits for the end:
// in an unnamed temporary file, as the cross-reference table it becomes, a block of
// places in memory only until every object of the block is written. A device that
// refuses bytes throws PdfWriteFailed; the temporary file, TemporaryFolderError.
class PdfObjectWriter {
public:
    // Writes the header of a PDF of that version ("1.4").
    PdfObjectWriter(QIODevice& out, const std::string& version);
    ~PdfObjectWriter();
    PdfObjectWriter(const PdfObjectWriter&) = delete;
    PdfObjectWriter& operator=(const PdfObjectWriter&) = delete;

    // The number of an object to come, written in any order before Finish.
    int Reserve();
    // Writes object n: a dictionary, an array or any other value, as PDF text.
    void Object(int n, std::string_view value);
    // Writes object n as a stream: its dictionary's entries besides /Length (as PDF text,
    // "/Filter /FlateDecode"), then the data as it is.
    void Stream(int n, std::string_view entries, std::string_view data);
    // Writes the cross-reference table and the trailer, naming the catalog and the
    // document's information (0 for none), and hands every byte to the device. Every
    // number reserved must have been written.
    void Finish(int catalog, int info);

private:
    struct Block {
        std::vector<long long> places;
        int written = 0;
    };
    void Begin(int n);
    void Put(std::string_view bytes);
    void Drain();
    void Spill(int block, const Block& places);

    QIODevice& out_;
    std::string pending_;  // bytes on their way to the device
    long long offset_ = 0;  // where the next byte lands in the PDF
    int next_ = 1;
    std::map<int, Block> blocks_;
    std::unique_ptr<QFile> table_;
};
