#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>

namespace {

// Qt's texts that the window shows and that Debian's Traditional Chinese translation of Qt
// leaves in English: context, source and disambiguation as Qt asks for them.
struct MissingText {
    const char* context;
    const char* source;
    const char* disambiguation;  // null: none
    const char* text;
};
const MissingText kMissingTexts[] = {
    {"QAbstractFileIconProvider", "Folder", "All other platforms", "資料夾"},
};

// Asked before Qt's own translation, it answers only the texts that one lacks.
class MissingTextTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override {
        for (const MissingText& missing : kMissingTexts)
            if (std::strcmp(context, missing.context) == 0 && std::strcmp(source, missing.source) == 0 &&
                (missing.disambiguation == nullptr ? disambiguation == nullptr || *disambiguation == '\0'
                                                   : disambiguation && std::strcmp(disambiguation, missing.disambiguation) == 0))
                return QString::fromUtf8(missing.text);
        return {};
    }
    bool isEmpty() const override { return false; }
};

}  // namespace

bool InstallQtTranslation(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const bool loaded = translator->load(QStringLiteral("qtbase_zh_TW"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // The last installed is asked first.
    QCoreApplication::installTranslator(new MissingTextTranslator(&app));
    return loaded;
}
