#include "mainwindow/entry_file_writer.h"

#include <QFile>
#include <QSaveFile>

#include "symbology/entry_file_text.h"
#include "text/file_error.h"

void WriteEntryFile(const std::string& path, const std::vector<std::string>& entries, ListEncoding encoding) {
    const std::string text = EntryFileText(entries, encoding);
    QSaveFile file(QFile::decodeName(path.c_str()));
    const auto fail = [&] { throw FileError("無法寫入檔案 ", path, file.errorString().toStdString()); };
    // Unbuffered, each write says what reached the file: through Qt's buffer a write cut short
    // by a full disk goes unnoticed, and the commit puts the cut file in the list's place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) fail();
    const auto size = static_cast<qint64>(text.size());
    for (qint64 done = 0; done < size;) {
        const qint64 written = file.write(text.data() + done, size - done);
        if (written <= 0) fail();
        done += written;
    }
    if (!file.commit()) fail();
}
