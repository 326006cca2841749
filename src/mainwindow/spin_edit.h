#pragma once
#include <QAbstractSpinBox>

// A whole-number field with arrows. What is typed is read as typed, even outside
// the range, until the field loses the focus or is stepped; then it is pulled into
// the range. Text that is not a whole number reads as the minimum.
class TSpinEdit : public QAbstractSpinBox {
public:
    TSpinEdit(int minValue, int maxValue, int value, QWidget* parent = nullptr);

    int Value() const;
    void SetValue(int value);  // pulled into the range
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;

protected:
    StepEnabled stepEnabled() const override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamped(long long value) const;

    int min_;
    int max_;
};
