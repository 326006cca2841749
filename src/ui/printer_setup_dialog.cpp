#include "ui/printer_setup_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "printing/driver_names.h"
#include "printing/print_service.h"
#include "printing/printer.h"
#include "printing/queue_resolution.h"
#include "ui/dialog_captions.h"
#include "ui/paper_names.h"

namespace {

const char* const kTitle = "印表機設定";
const char* const kPrinterLabel = "印表機(&P):";
const char* const kPaperLabel = "紙張大小(&Z):";
const char* const kOrientationLabel = "方向:";
const char* const kPortrait = "直向(&T)";
const char* const kLandscape = "橫向(&L)";
const char* const kSourceLabel = "紙張來源(&S):";
const char* const kResolutionLabel = "解析度(&R):";
const char* const kDpi = " dpi";
const char* const kWholeDots = "條碼線條對齊印表機點(&W)";
const char* const kLanguageLabel = "印表機語言(&G):";
struct LanguageItem {
    PrinterLanguage language;
    const char* caption;
};
const LanguageItem kLanguages[] = {{PrinterLanguage::Pages, "頁面"},
                                   {PrinterLanguage::Zpl, "ZPL II"},
                                   {PrinterLanguage::Tspl, "TSPL2"},
                                   {PrinterLanguage::Epl, "EPL2"}};

// The papers the PDF printer offers.
const QPageSize::PageSizeId kPdfPapers[] = {QPageSize::A3, QPageSize::A4,     QPageSize::A5,
                                            QPageSize::B5, QPageSize::Letter, QPageSize::Legal};

QString Tr(const char* utf8) { return QString::fromUtf8(utf8); }

// A queue may offer one paper under two names (Letter and AnsiA): it is listed once,
// under the name it is known by, so that is the name the job asks for.
QList<QPageSize> OncePerPaper(const QList<QPageSize>& sizes) {
    QList<QPageSize> kept;
    for (const QPageSize& size : sizes) {
        const auto same = std::find_if(kept.begin(), kept.end(), [&](const QPageSize& k) {
            return size.id() != QPageSize::Custom && k.id() == size.id();
        });
        if (same == kept.end())
            kept.append(size);
        else if (size.key() == QPageSize::key(size.id()))
            *same = size;
    }
    return kept;
}

// Where the list holds that paper, by its name, else by its size, or -1.
int PaperIndex(const QComboBox& papers, const QPageSize& paper) {
    for (int i = 0; i < papers.count(); ++i)
        if (papers.itemData(i).value<QPageSize>().key() == paper.key()) return i;
    for (int i = 0; i < papers.count(); ++i)
        if (papers.itemData(i).value<QPageSize>().id() == paper.id() && paper.id() != QPageSize::Custom) return i;
    for (int i = 0; i < papers.count(); ++i)
        if (papers.itemData(i).value<QPageSize>().isEquivalentTo(paper)) return i;
    return -1;
}

}  // namespace

PrinterSetupDialog::PrinterSetupDialog(const QPrinter& current, bool wholeDotsNow, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Tr(kTitle));
    printers = new QComboBox(this);
    papers = new QComboBox(this);
    portrait = new QRadioButton(Tr(kPortrait), this);
    landscape = new QRadioButton(Tr(kLandscape), this);
    sourceLabel = new QLabel(Tr(kSourceLabel), this);
    sources = new QComboBox(this);
    resolutionLabel = new QLabel(Tr(kResolutionLabel), this);
    resolutions = new QComboBox(this);
    wholeDots = new QCheckBox(Tr(kWholeDots), this);
    wholeDots->setChecked(wholeDotsNow);
    languageLabel = new QLabel(Tr(kLanguageLabel), this);
    languages = new QComboBox(this);
    for (const LanguageItem& item : kLanguages) languages->addItem(Tr(item.caption), static_cast<int>(item.language));

    const QStringList queues = QPrinterInfo::availablePrinterNames();
    pdf_ = queues.isEmpty();
    if (pdf_)
        printers->addItem(Tr(kPdfPrinterName));
    else
        printers->addItems(queues);
    if (!pdf_ && current.outputFormat() == QPrinter::NativeFormat)
        printers->setCurrentIndex(static_cast<int>(std::max<qsizetype>(0, queues.indexOf(current.printerName()))));
    (current.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);

    auto* orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    orientation->addStretch();
    form_ = new QFormLayout;
    QFormLayout* form = form_;
    form->addRow(Tr(kPrinterLabel), printers);
    form->addRow(Tr(kPaperLabel), papers);
    form->addRow(Tr(kOrientationLabel), orientation);
    sourceLabel->setBuddy(sources);
    resolutionLabel->setBuddy(resolutions);
    languageLabel->setBuddy(languages);
    form->addRow(sourceLabel, sources);
    form->addRow(resolutionLabel, resolutions);
    form->addRow(QString(), wholeDots);
    form->addRow(languageLabel, languages);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(Tr(kOkCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Tr(kCancelCaption));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    FillForPrinter();
    // The current printer's paper where the dialog opens on it; on any other queue,
    // that queue's own default, which FillForPrinter has chosen.
    const bool onCurrent = pdf_ || (current.outputFormat() == QPrinter::NativeFormat &&
                                    current.printerName() == printers->currentText());
    const int paper = onCurrent ? PaperIndex(*papers, current.pageLayout().pageSize()) : -1;
    if (paper >= 0) papers->setCurrentIndex(paper);
    connect(papers, &QComboBox::activated, this, [this] { paperPicked_ = true; });
    const int source = sources->findData(QString::fromStdString(JobOption(current, "media-source")));
    if (source >= 0) sources->setCurrentIndex(source);
    const int resolution = resolutions->findData(current.resolution());
    if (resolution >= 0 && !pdf_) resolutions->setCurrentIndex(resolution);
    ShowLanguage();
    connect(printers, &QComboBox::currentIndexChanged, this, [this] {
        FillForPrinter();
        ShowLanguage();
    });
    // Another resolution brings its own default; a tick given after it stands.
    connect(resolutions, &QComboBox::currentIndexChanged, this, [this] {
        wholeDots->setChecked(!pdf_ && resolutions->currentData().toInt() <= kWholeDotsUpToDpi);
    });
}

void PrinterSetupDialog::FillForPrinter() {
    const QVariant kept = paperPicked_ ? papers->currentData() : QVariant();
    papers->clear();
    sources->clear();
    resolutions->clear();
    QList<QPageSize> sizes;
    QHash<QString, QString> driverNames;  // by the paper's key
    QPageSize byDefault(QPageSize::A4);
    if (pdf_) {
        for (QPageSize::PageSizeId id : kPdfPapers) sizes.append(QPageSize(id));
    } else {
        const QPrinterInfo queue = QPrinterInfo::printerInfo(printers->currentText());
        sizes = queue.supportedPageSizes();
        byDefault = queue.defaultPageSize();
        for (const DriverChoice& paper : DriverNamesOf(printers->currentText().toStdString()).papers)
            driverNames.insert(QString::fromStdString(paper.keyword), QString::fromStdString(paper.name));
        int place = 0;
        for (const PaperSource& source : PaperSources(printers->currentText().toStdString()))
            sources->addItem(SourceName(source.keyword, source.name, ++place), QString::fromStdString(source.keyword));
        const QueueResolutions offered = ResolutionsOf(printers->currentText().toStdString());
        for (const int dpi : offered.offered) resolutions->addItem(QString::number(dpi) + Tr(kDpi), dpi);
        resolutions->setCurrentIndex(std::max(0, resolutions->findData(offered.preferred)));
    }
    for (const QPageSize& size : OncePerPaper(sizes))
        papers->addItem(PaperName(size, driverNames.value(size.key())), QVariant::fromValue(size));
    // The paper the user picked here, if this printer has it; else the printer's default.
    int chosen = kept.isValid() ? PaperIndex(*papers, kept.value<QPageSize>()) : -1;
    if (chosen < 0) chosen = PaperIndex(*papers, byDefault);
    papers->setCurrentIndex(std::max(chosen, 0));
    // A hidden row takes its spacing with it, so the rows below close up, and the dialog
    // shrinks to its rows again rather than keep the room another queue's rows took.
    form_->setRowVisible(sources, sources->count() > 1);
    form_->setRowVisible(resolutions, resolutions->count() > 1);
    layout()->activate();
    adjustSize();
}

std::unique_ptr<QPrinter> PrinterSetupDialog::ChosenPrinter() const {
    const QPageSize paper = papers->currentData().value<QPageSize>();
    std::unique_ptr<QPrinter> printer =
        pdf_ ? NewPdfPrinter(paper) : OpenPrintQueue(printers->currentText().toStdString());
    printer->setPageSize(paper);
    printer->setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (sources->isVisible() || sources->count() > 1)
        SetJobOption(*printer, "media-source", sources->currentData().toString().toUtf8().constData());
    if (!pdf_ && resolutions->count() > 0) SetQueueResolution(*printer, resolutions->currentData().toInt());
    return printer;
}

bool PrinterSetupDialog::ChosenWholeDots() const { return wholeDots->isChecked(); }

void PrinterSetupDialog::ShowLanguage() {
    form_->setRowVisible(languages, !pdf_);
    if (pdf_) return;
    const PrinterLanguage language = QueueLanguage(printers->currentText().toStdString());
    languages->setCurrentIndex(std::max(0, languages->findData(static_cast<int>(language))));
}

std::optional<PrinterLanguage> PrinterSetupDialog::ChosenLanguage() const {
    if (pdf_) return std::nullopt;
    return static_cast<PrinterLanguage>(languages->currentData().toInt());
}
