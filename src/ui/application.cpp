#include "ui/application.h"

#include <cstdio>
#include <exception>
#include <new>

#include "text/app_error.h"
#include "text/big5.h"
#include "ui/dialogs.h"
#include "ui/handler_errors.h"
#include "ui/qt_translation.h"

VarrickApplication::VarrickApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QString::fromLatin1(kApplicationTitle));
    InstallQtTranslation(*this);
}

bool VarrickApplication::notify(QObject* receiver, QEvent* event) {
    try {
        const bool done = QApplication::notify(receiver, event);
        if (std::exception_ptr parked = TakeParkedException())
            std::rethrow_exception(parked);
        return done;
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}

void VarrickApplication::ShowCurrentException() {
    const std::string text = CurrentExceptionText();
    try {
        if (dialogs_) {
            dialogs_->Error(text, Big5(kProgramCaption));
            return;
        }
    } catch (...) {
        // The box itself failed: fall through to standard error, the last resort.
    }
    std::fprintf(stderr, "%s: %s\n", kApplicationTitle, Big5ToUtf8(text).c_str());
}

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const AppError& e) {
        return ErrorDisplayText(e.message());
    } catch (const std::bad_alloc&) {
        return ErrorDisplayText(Big5("記憶體不足"));
    } catch (const std::exception& e) {
        return ErrorDisplayText(e.what());
    } catch (...) {
        return ErrorDisplayText(Big5("發生不明的錯誤"));
    }
}
