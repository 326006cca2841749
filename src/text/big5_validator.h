#pragma once
#include <QValidator>

// Lets into a text field only what Big5 can hold, within a byte limit (0: none),
// so text typed there always converts back to the model's bytes.
class Big5Validator : public QValidator {
public:
    explicit Big5Validator(int maxBytes = 0, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    int maxBytes_;
};
