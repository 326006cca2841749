#include "mainwindow/spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

namespace {

// Whole number with an optional sign, within 32 bits; anything else is no number.
bool ReadWholeNumber(const QString& text, int& value) {
    static const QRegularExpression kWhole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!kWhole.match(text).hasMatch())
        return false;
    bool ok = false;
    const long long n = text.toLongLong(&ok);
    if (!ok || n < INT_MIN || n > INT_MAX)
        return false;
    value = static_cast<int>(n);
    return true;
}

}  // namespace

TSpinEdit::TSpinEdit(int minValue, int maxValue, int value, QWidget* parent)
    : QAbstractSpinBox(parent), min_(minValue), max_(maxValue) {
    SetValue(value);
}

int TSpinEdit::Value() const {
    int value = 0;
    return ReadWholeNumber(text(), value) ? value : min_;
}

void TSpinEdit::SetValue(int value) { lineEdit()->setText(QString::number(Clamped(value))); }

void TSpinEdit::stepBy(int steps) {
    SetValue(Clamped(static_cast<long long>(Value()) + steps));
    selectAll();
}

QValidator::State TSpinEdit::validate(QString& input, int&) const {
    // Only digits, signs and the decimal separator can be typed.
    const QString allowed = QStringLiteral("0123456789+-") + QLocale().decimalPoint();
    for (const QChar c : input)
        if (!allowed.contains(c))
            return QValidator::Invalid;
    return QValidator::Acceptable;
}

QAbstractSpinBox::StepEnabled TSpinEdit::stepEnabled() const {
    // A step changes the field unless it already shows the bound it steps towards:
    // from 30 in 1 to 22, either arrow gives 22.
    StepEnabled enabled = StepNone;
    if (text() != QString::number(min_))
        enabled |= StepDownEnabled;
    if (text() != QString::number(max_))
        enabled |= StepUpEnabled;
    return enabled;
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    SetValue(Value());
    QAbstractSpinBox::focusOutEvent(event);
}

int TSpinEdit::Clamped(long long value) const {
    return static_cast<int>(std::clamp<long long>(value, min_, max_));
}
