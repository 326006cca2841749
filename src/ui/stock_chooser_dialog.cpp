#include "ui/stock_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "layout/stock_capacity.h"
#include "stock/stock_catalogue.h"
#include "stock/stock_summary.h"
#include "ui/dialog_captions.h"

namespace {

const char* const kTitle = "標籤紙";
const char* const kSearchLabel = "搜尋(&S):";
const char* const kProductsLabel = "標籤紙(&L):";
const char* const kSearchHint = "廠牌及型號，例如 Avery L7160";
const char* const kGrid = "依條碼大小";
const char* const kStartBefore = "從第(&T)";
const char* const kStartAfter = "張開始";
const char* const kCopiesLabel = "份數(&C):";
const char* const kOffsetLabel = "印表機 %1 位移:";
const char* const kOffsetX = "向右(&R)";
const char* const kOffsetY = "向下(&D)";
const char* const kMillimetres = " mm";
const char* const kHolds = "  最多 %1 字";
const char* const kTooLong = "最長的值有 %1 字，線寬 %2 只放得下 %3 字";
const char* const kNoneFits = "最長的值有 %1 字，線寬 %2 也只放得下 %3 字；請選較大的標籤或較短的值";
const char* const kOffer = "&W 線寬 %1 可放 %2 字";
const char* const kTaken = "已改用線寬 %1";

constexpr int kMostCopies = 999;
constexpr int kListWidth = 560;
constexpr int kListHeight = 280;

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }

const LabelStock* Find(const StockCatalogue& catalogue, const std::string& name) {
    for (const LabelStock& stock : catalogue.Products())
        if (StockName(stock) == name) return &stock;
    return nullptr;
}

// A label whose key leads to its field.
QLabel* Labelled(const char* caption, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(Tr(caption), parent);
    label->setBuddy(field);
    return label;
}

QDoubleSpinBox* OffsetField(double millimetres, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setRange(-kLargestOffset / 1000.0, kLargestOffset / 1000.0);
    field->setDecimals(2);
    field->setSingleStep(0.1);
    field->setSuffix(Tr(kMillimetres));
    field->setValue(millimetres);
    return field;
}

// Characters of a value, its symbol's others left out, that a label holds at a narrow width.
std::size_t ValueCharacters(const LabelStock& stock, const StockFit& fit, int narrow) {
    const std::size_t symbols = SymbolsAcross(stock, narrow, fit.dpi);
    return symbols > fit.aroundValue ? symbols - fit.aroundValue : 0;
}

}  // namespace

StockChooserDialog::StockChooserDialog(const StockCatalogue& catalogue, const StockChoice& current,
                                       const StockFit& fit, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), queue_(current.queue), fit_(fit), givenNarrow_(fit.narrowWidth) {
    setWindowTitle(Tr(kTitle));
    search = new QLineEdit(this);
    search->setPlaceholderText(Tr(kSearchHint));
    search->setClearButtonEnabled(true);
    products = new QListWidget(this);
    products->setMinimumSize(kListWidth, kListHeight);
    start = new QSpinBox(this);
    copies = new QSpinBox(this);
    copies->setRange(1, kMostCopies);
    offsetLabel = new QLabel(Tr(kOffsetLabel).arg(QString::fromStdString(queue_)), this);
    offsetX = OffsetField(current.offset.x / 1000.0, this);
    offsetY = OffsetField(current.offset.y / 1000.0, this);
    // Each field its own key, named beside it.
    auto* offsetXLabel = Labelled(kOffsetX, offsetX, this);
    auto* offsetYLabel = Labelled(kOffsetY, offsetY, this);
    fitNote = new QLabel(this);
    fitNote->setWordWrap(true);
    fitOffer = new QPushButton(this);
    fitOffer->setAutoDefault(false);
    connect(fitOffer, &QPushButton::clicked, this, [this] { TakeOffer(); });
    for (QWidget* w : {static_cast<QWidget*>(offsetLabel), static_cast<QWidget*>(offsetXLabel),
                       static_cast<QWidget*>(offsetX), static_cast<QWidget*>(offsetYLabel), static_cast<QWidget*>(offsetY)})
        w->setVisible(!queue_.empty());

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Labelled(kSearchLabel, search, this));
    searchRow->addWidget(search, 1);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Labelled(kStartBefore, start, this));
    startRow->addWidget(start);
    startRow->addWidget(new QLabel(Tr(kStartAfter), this));
    startRow->addSpacing(24);
    startRow->addWidget(Labelled(kCopiesLabel, copies, this));
    startRow->addWidget(copies);
    startRow->addStretch();
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(offsetXLabel);
    offsetRow->addWidget(offsetX);
    offsetRow->addWidget(offsetYLabel);
    offsetRow->addWidget(offsetY);
    offsetRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr(kCancelCaption));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(Labelled(kProductsLabel, products, this));
    layout->addWidget(products, 1);
    auto* fitRow = new QHBoxLayout;
    fitRow->addWidget(fitNote, 1);
    fitRow->addWidget(fitOffer);
    layout->addLayout(fitRow);
    layout->addLayout(startRow);
    layout->addLayout(offsetRow);
    layout->addWidget(buttons);

    // A product no longer in the catalogue is not offered back: the grid stands instead.
    Pick(Find(catalogue_, current.stock) ? current.stock : std::string());
    start->setValue(current.start);
    copies->setValue(current.copies);
    Fill();
    connect(search, &QLineEdit::textChanged, this, [this] { Fill(); });
    connect(products, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item && (item->flags() & Qt::ItemIsEnabled)) Pick(item->data(Qt::UserRole).toString().toStdString());
    });
    connect(products, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled) accept();
    });
    search->installEventFilter(this);
    search->setFocus();
}

bool StockChooserDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched != search || event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down)
        return QDialog::eventFilter(watched, event);
    // Into the products, on the next one that can be chosen: from the search, the first found.
    for (int row = products->currentRow() + 1; row < products->count(); ++row)
        if (products->item(row)->flags() & Qt::ItemIsEnabled) {
            products->setCurrentRow(row);
            break;
        }
    products->setFocus();
    return true;
}

void StockChooserDialog::ShowFit() {
    const LabelStock* stock = chosen_.empty() ? nullptr : Find(catalogue_, chosen_);
    offered_ = 0;
    QString note;
    if (stock && fit_.longestSymbols > 0 && SymbolsAcross(*stock, fit_.narrowWidth, fit_.dpi) < fit_.longestSymbols) {
        const auto longest = static_cast<qulonglong>(fit_.longestSymbols - fit_.aroundValue);
        offered_ = WidestNarrowHolding(*stock, fit_.longestSymbols, fit_.narrowWidth, fit_.dpi);
        if (offered_ > 0) {
            note = Tr(kTooLong).arg(longest).arg(fit_.narrowWidth).arg(ValueCharacters(*stock, fit_, fit_.narrowWidth));
            fitOffer->setText(Tr(kOffer).arg(offered_).arg(ValueCharacters(*stock, fit_, offered_)));
        } else {
            const int narrowest = std::min(fit_.narrowWidth, kLeastNarrowWidth);
            note = Tr(kNoneFits).arg(longest).arg(narrowest).arg(ValueCharacters(*stock, fit_, narrowest));
        }
    } else if (fit_.narrowWidth != givenNarrow_) {
        note = Tr(kTaken).arg(fit_.narrowWidth);
    }
    fitNote->setText(note);
    fitNote->setVisible(!note.isEmpty());
    fitOffer->setVisible(offered_ > 0);
}

void StockChooserDialog::TakeOffer() {
    if (offered_ == 0) return;
    fit_.narrowWidth = offered_;
    Fill();
    ShowFit();
}

void StockChooserDialog::Fill() {
    const QSignalBlocker quiet(products);
    products->clear();
    products->addItem(Tr(kGrid));
    products->item(0)->setData(Qt::UserRole, QString());
    for (const LabelStock* stock : catalogue_.Search(search->text().toStdString())) {
        const std::string name = StockName(*stock);
        QString text = QString::fromStdString(name + "  " + StockSummary(*stock));
        if (!UnusableShapeName(stock->shape))
            text += Tr(kHolds).arg(static_cast<qulonglong>(ValueCharacters(*stock, fit_, fit_.narrowWidth)));
        auto* item = new QListWidgetItem(text, products);
        item->setData(Qt::UserRole, QString::fromStdString(name));
        item->setToolTip(QString::fromStdString(stock->description));
        if (UnusableShapeName(stock->shape)) item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    products->setCurrentRow(-1);
    for (int row = 0; row < products->count(); ++row)
        if (products->item(row)->data(Qt::UserRole).toString().toStdString() == chosen_) {
            products->setCurrentRow(row);
            products->scrollToItem(products->item(row));
            break;
        }
}

void StockChooserDialog::Pick(const std::string& name) {
    chosen_ = name;
    const LabelStock* stock = name.empty() ? nullptr : Find(catalogue_, name);
    start->setRange(1, stock ? LabelsPerSheet(*stock) : 1);
    start->setEnabled(stock != nullptr);
    copies->setEnabled(stock != nullptr);
    ShowFit();
}

StockChoice StockChooserDialog::Chosen() const {
    StockChoice choice;
    choice.queue = queue_;
    if (!queue_.empty())
        choice.offset = {Rounded(offsetX->value() * 1000), Rounded(offsetY->value() * 1000)};
    if (chosen_.empty()) return choice;
    choice.stock = chosen_;
    choice.start = start->value();
    choice.copies = copies->value();
    return choice;
}
