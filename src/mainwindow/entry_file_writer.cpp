#include "mainwindow/entry_file_writer.h"

#include <QFile>
#include <QSaveFile>

#include "symbology/entry_file_text.h"
#include "text/file_error.h"

void WriteEntryFile(const std::string& path, const std::vector<std::string>& entries, ListEncoding encoding) {
    const std::string text = EntryFileText(entries, encoding);
    QSaveFile file(QFile::decodeName(path.c_str()));
    const auto size = static_cast<qint64>(text.size());
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), size) != size || !file.commit())
        throw FileError("無法寫入檔案 ", path, file.errorString().toStdString());
}
