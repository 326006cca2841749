#pragma once
#include <optional>
#include <string>

// The modal dialogs and message boxes the windows use. Every text is Big5. Windows
// take this interface, so tests can put a recorder in place of real modal boxes.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Warning icon, one OK button.
    virtual void Warning(const std::string& text, const std::string& title) = 0;
    // Error icon, one OK button.
    virtual void Error(const std::string& text, const std::string& title) = 0;
    // One line of at most kInputQueryMaxBytes bytes; true and the text on OK.
    virtual bool InputQuery(const std::string& title, const std::string& prompt, std::string& value) = 0;
    // The chosen file's path in the file system's encoding, or nothing when cancelled.
    virtual std::optional<std::string> OpenFile() = 0;
};

inline constexpr int kInputQueryMaxBytes = 255;
