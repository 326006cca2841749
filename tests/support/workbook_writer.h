#pragma once
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStringList>
#include <QString>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// A number with the format a spreadsheet shows it in, such as "00000".
struct FormattedNumber {
    double number;
    std::string format;
};
// A cell openpyxl writes: text (UTF-8, kept in the shared strings), a number, or nothing.
using WorkbookCell = std::variant<std::monostate, std::string, double, FormattedNumber>;
using WorkbookRows = std::vector<std::vector<WorkbookCell>>;
using WorkbookSheets = std::vector<std::pair<std::string, WorkbookRows>>;

// Runs a python3 script with its arguments, the input on its standard input: empty on
// success, else what went wrong.
inline std::string RunPython(const char* script, const QStringList& arguments, const QByteArray& input) {
    // Debian's own python3, which python3-openpyxl installs for, before any other on the PATH.
    const QString debianPython = QStringLiteral("/usr/bin/python3");
    QProcess python;
    python.start(QFileInfo::exists(debianPython) ? debianPython : QStringLiteral("python3"), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + arguments);
    if (!python.waitForStarted()) return "python3 does not start";
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(120000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return "python3 failed: " + python.readAllStandardError().toStdString();
    return {};
}

// Writes an .xlsx at path with python3-openpyxl, a library a spreadsheet's users save with,
// so that the reader meets a workbook that no code of ours made. Empty on success, else why not.
inline std::string WriteWorkbook(const std::string& path, const WorkbookSheets& sheets) {
    QJsonArray all;
    for (const auto& [name, rows] : sheets) {
        QJsonArray sheetRows;
        for (const auto& row : rows) {
            QJsonArray cells;
            for (const WorkbookCell& cell : row) {
                if (const auto* text = std::get_if<std::string>(&cell)) cells.append(QString::fromStdString(*text));
                else if (const auto* number = std::get_if<double>(&cell)) cells.append(*number);
                else if (const auto* f = std::get_if<FormattedNumber>(&cell))
                    cells.append(QJsonArray{f->number, QString::fromStdString(f->format)});
                else cells.append(QJsonValue());
            }
            sheetRows.append(cells);
        }
        all.append(QJsonArray{QString::fromStdString(name), sheetRows});
    }
    // A JSON number that is whole is written as an int, as a spreadsheet's user types it.
    const char* script =
        "import json, sys, openpyxl\n"
        "book = openpyxl.Workbook()\n"
        "book.remove(book.active)\n"
        "for name, rows in json.load(sys.stdin):\n"
        "    sheet = book.create_sheet(name)\n"
        "    whole = lambda c: int(c) if isinstance(c, float) and c.is_integer() else c\n"
        "    for row in rows:\n"
        "        sheet.append([whole(c[0]) if isinstance(c, list) else whole(c) for c in row])\n"
        "        for column, c in enumerate(row, 1):\n"
        "            if isinstance(c, list):\n"
        "                sheet.cell(row=sheet.max_row, column=column).number_format = c[1]\n"
        "book.save(sys.argv[1])\n";
    return RunPython(script, {QString::fromStdString(path)}, QJsonDocument(all).toJson(QJsonDocument::Compact));
}

// Writes a zip of the given parts (name, text) with python3's zipfile, deflated: for
// workbooks openpyxl would not write, such as inline strings or a part of a size asked for.
inline std::string WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& parts) {
    QJsonArray all;
    for (const auto& [name, text] : parts)
        all.append(QJsonArray{QString::fromStdString(name), QString::fromStdString(text)});
    const char* script =
        "import json, sys, zipfile\n"
        "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    for name, text in json.load(sys.stdin):\n"
        "        z.writestr(name, text)\n";
    return RunPython(script, {QString::fromStdString(path)}, QJsonDocument(all).toJson(QJsonDocument::Compact));
}
