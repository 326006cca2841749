#include "ui/serial_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "text/big5_validator.h"
#include "text/qt_text.h"
#include "ui/dialog_captions.h"

namespace {

const char* const kTitle = "產生序號";
const char* const kByFormat = "格式(&F):";
const char* const kFormatHint = "每個 # 是一位數字，例如 LOT-####-A";
const char* const kByParts = "前置(&R):";
const char* const kWidth = "位數(&W):";
const char* const kSuffix = "後置(&S):";
const char* const kStart = "起始值(&T):";
const char* const kByEnd = "結束值(&E):";
const char* const kByCount = "個數(&C):";
const char* const kStep = "間隔(&I):";
const char* const kStepHint = "負數為倒數";
const char* const kDescribe = "說明(&D):";
const char* const kDescribeHint = "可不填；# 是同一個數字";

constexpr int kMostWidth = 18;
constexpr int kFieldWidth = 260;
constexpr int kNumberBytes = 20;

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }

QLineEdit* Field(const std::string& big5, int maxBytes, QWidget* parent, const char* hint = nullptr) {
    auto* field = new QLineEdit(ToQString(big5), parent);
    field->setValidator(new Big5Validator(maxBytes, field));
    if (hint) field->setPlaceholderText(Tr(hint));
    field->setMinimumWidth(kFieldWidth);
    return field;
}

}  // namespace

SerialDialog::SerialDialog(const SerialChoice& initial, SerialPreview preview, QWidget* parent)
    : QDialog(parent), preview_(std::move(preview)) {
    setWindowTitle(Tr(kTitle));
    byFormat = new QRadioButton(Tr(kByFormat), this);
    format = Field(initial.format, 0, this, kFormatHint);
    byParts = new QRadioButton(Tr(kByParts), this);
    prefix = Field(initial.prefix, 0, this);
    prefix->setMinimumWidth(0);
    width = new QSpinBox(this);
    width->setRange(1, kMostWidth);
    width->setValue(initial.width);
    suffix = Field(initial.suffix, 0, this);
    suffix->setMinimumWidth(0);
    start = Field(initial.start, kNumberBytes, this);
    byEnd = new QRadioButton(Tr(kByEnd), this);
    end = Field(initial.end, kNumberBytes, this);
    byCount = new QRadioButton(Tr(kByCount), this);
    count = Field(initial.count, kNumberBytes, this);
    step = Field(initial.step, kNumberBytes, this, kStepHint);
    describe = Field(initial.describe, 0, this, kDescribeHint);
    shown = new QLabel(this);
    shown->setWordWrap(true);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // Two choices of two, each its own group: all four share the dialog as their parent.
    for (auto [first, second] : {std::pair{byFormat, byParts}, std::pair{byEnd, byCount}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(first);
        group->addButton(second);
    }
    (initial.byParts ? byParts : byFormat)->setChecked(true);
    (initial.byCount ? byCount : byEnd)->setChecked(true);

    // A choice's key, or a click on it, goes on into its field: what is typed next is the field's.
    for (auto [choice, field] : {std::pair<QRadioButton*, QWidget*>{byFormat, format}, {byParts, prefix},
                                 {byEnd, end}, {byCount, count}})
        connect(choice, &QRadioButton::clicked, field, [to = field] { to->setFocus(Qt::ShortcutFocusReason); });

    auto* parts = new QHBoxLayout;
    parts->addWidget(prefix, 1);
    auto* widthLabel = new QLabel(Tr(kWidth), this);
    widthLabel->setBuddy(width);
    parts->addWidget(widthLabel);
    parts->addWidget(width);
    auto* suffixLabel = new QLabel(Tr(kSuffix), this);
    suffixLabel->setBuddy(suffix);
    parts->addWidget(suffixLabel);
    parts->addWidget(suffix, 1);
    auto* form = new QFormLayout;
    form->addRow(byFormat, format);
    form->addRow(byParts, parts);
    form->addRow(Tr(kStart), start);  // the label's key goes to its field
    form->addRow(byEnd, end);
    form->addRow(byCount, count);
    form->addRow(Tr(kStep), step);  // the label's key goes to its field
    form->addRow(Tr(kDescribe), describe);  // the label's key goes to its field

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok = buttons->button(QDialogButtonBox::Ok);
    ok->setText(Tr(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr(kCancelCaption));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(shown);
    column->addWidget(buttons);

    for (QLineEdit* field : {format, prefix, suffix, start, end, count, step, describe})
        connect(field, &QLineEdit::textChanged, this, [this] { Update(); });
    for (QRadioButton* button : {byFormat, byParts, byEnd, byCount})
        connect(button, &QRadioButton::toggled, this, [this] { Update(); });
    connect(width, &QSpinBox::valueChanged, this, [this] { Update(); });
    Update();
}

SerialChoice SerialDialog::Chosen() const {
    SerialChoice choice;
    choice.byParts = byParts->isChecked();
    choice.format = ToBig5(format->text());
    choice.prefix = ToBig5(prefix->text());
    choice.width = width->value();
    choice.suffix = ToBig5(suffix->text());
    choice.start = ToBig5(start->text());
    choice.byCount = byCount->isChecked();
    choice.end = ToBig5(end->text());
    choice.count = ToBig5(count->text());
    choice.step = ToBig5(step->text());
    choice.describe = ToBig5(describe->text());
    return choice;
}

void SerialDialog::Update() {
    format->setEnabled(byFormat->isChecked());
    for (QWidget* w : {static_cast<QWidget*>(prefix), static_cast<QWidget*>(width), static_cast<QWidget*>(suffix)})
        w->setEnabled(byParts->isChecked());
    end->setEnabled(byEnd->isChecked());
    count->setEnabled(byCount->isChecked());
    const SerialShown run = preview_(Chosen());
    shown->setText(ToQString(run.text));
    ok->setEnabled(run.makes);
}
