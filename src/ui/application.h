#pragma once
#include <QApplication>
#include <string>

class Dialogs;

// The application object, with Qt's own texts in Traditional Chinese. Its event dispatch is the one place where errors of event
// handlers end up. It shows each in the error box with the application's title and
// carries on with the next event.
class VarrickApplication : public QApplication {
public:
    VarrickApplication(int& argc, char** argv);

    // Where the error box goes; without one, errors go to standard error.
    void SetDialogs(Dialogs* dialogs) { dialogs_ = dialogs; }

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception being handled (call inside a catch block).
    void ShowCurrentException();

private:
    Dialogs* dialogs_ = nullptr;
};

// The program's name on standard error.
inline constexpr const char* kApplicationTitle = "Varrick";
// The main window's title, and the title of every message box the program shows (UTF-8).
inline constexpr const char* kProgramCaption = "條碼印製工具(規格:Code39)";

// The error box's text for the exception being handled (call inside a catch block).
std::string CurrentExceptionText();
