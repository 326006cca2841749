#include "ui/stock_chooser_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "stock/stock_catalogue.h"
#include "stock/stock_summary.h"
#include "ui/dialog_captions.h"

namespace {

const char* const kTitle = "標籤紙";
const char* const kSearchLabel = "搜尋:";
const char* const kSearchHint = "廠牌及型號，例如 Avery L7160";
const char* const kGrid = "依條碼大小";
const char* const kStartBefore = "從第";
const char* const kStartAfter = "張開始";
const char* const kCopiesLabel = "份數:";
const char* const kOffsetLabel = "印表機 %1 位移:";
const char* const kOffsetX = "向右 ";
const char* const kOffsetY = "向下 ";
const char* const kMillimetres = " mm";

constexpr int kMostCopies = 999;
constexpr int kListWidth = 560;
constexpr int kListHeight = 280;

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }

const LabelStock* Find(const StockCatalogue& catalogue, const std::string& name) {
    for (const LabelStock& stock : catalogue.Products())
        if (StockName(stock) == name) return &stock;
    return nullptr;
}

QDoubleSpinBox* OffsetField(const char* prefix, double millimetres, QWidget* parent) {
    auto* field = new QDoubleSpinBox(parent);
    field->setRange(-kLargestOffset / 1000.0, kLargestOffset / 1000.0);
    field->setDecimals(2);
    field->setSingleStep(0.1);
    field->setPrefix(Tr(prefix));
    field->setSuffix(Tr(kMillimetres));
    field->setValue(millimetres);
    return field;
}

}  // namespace

StockChooserDialog::StockChooserDialog(const StockCatalogue& catalogue, const StockChoice& current, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), queue_(current.queue) {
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
    offsetX = OffsetField(kOffsetX, current.offset.x / 1000.0, this);
    offsetY = OffsetField(kOffsetY, current.offset.y / 1000.0, this);
    for (QWidget* w : {static_cast<QWidget*>(offsetLabel), static_cast<QWidget*>(offsetX),
                       static_cast<QWidget*>(offsetY)})
        w->setVisible(!queue_.empty());

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(Tr(kSearchLabel), this));
    searchRow->addWidget(search, 1);
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(Tr(kStartBefore), this));
    startRow->addWidget(start);
    startRow->addWidget(new QLabel(Tr(kStartAfter), this));
    startRow->addSpacing(24);
    startRow->addWidget(new QLabel(Tr(kCopiesLabel), this));
    startRow->addWidget(copies);
    startRow->addStretch();
    auto* offsetRow = new QHBoxLayout;
    offsetRow->addWidget(offsetLabel);
    offsetRow->addWidget(offsetX);
    offsetRow->addWidget(offsetY);
    offsetRow->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr(kCancelCaption));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(products, 1);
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
    search->setFocus();
}

void StockChooserDialog::Fill() {
    const QSignalBlocker quiet(products);
    products->clear();
    products->addItem(Tr(kGrid));
    products->item(0)->setData(Qt::UserRole, QString());
    for (const LabelStock* stock : catalogue_.Search(search->text().toStdString())) {
        const std::string name = StockName(*stock);
        auto* item = new QListWidgetItem(QString::fromStdString(name + "  " + StockSummary(*stock)), products);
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
