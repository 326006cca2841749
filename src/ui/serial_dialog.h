#pragma once
#include <QDialog>

#include "ui/serial_choice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "產生序號": a format, or a prefix, width and suffix; a start, an end or a count, a step
// and a description, with the run's first and last values shown as they are typed.
class SerialDialog : public QDialog {
public:
    SerialDialog(const SerialChoice& initial, SerialPreview preview, QWidget* parent);

    SerialChoice Chosen() const;

    QRadioButton* byFormat;
    QLineEdit* format;
    QRadioButton* byParts;
    QLineEdit* prefix;
    QSpinBox* width;
    QLineEdit* suffix;
    QLineEdit* start;
    QRadioButton* byEnd;
    QLineEdit* end;
    QRadioButton* byCount;
    QLineEdit* count;
    QLineEdit* step;
    QLineEdit* describe;
    QLabel* shown;  // the first and last values, or the refusal
    QPushButton* ok;

private:
    void Update();

    SerialPreview preview_;
};
