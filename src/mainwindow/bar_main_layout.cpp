// The main window's controls with their design values: captions, hints, ranges,
// defaults, fonts, places and focus order.
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QVBoxLayout>

#include "mainwindow/app_icon.h"
#include "ui/application.h"
#include "mainwindow/bar_main.h"

#include "mainwindow/entry_list_model.h"
#include "mainwindow/entry_list_view.h"
#include "mainwindow/image_control.h"
#include "mainwindow/spin_edit.h"
#include "text/big5.h"
#include "text/big5_validator.h"
#include "text/font_faces.h"

namespace {

// Fonts (face, pixel height) and spin field height of each edition.
struct EditionLook {
    const char* controlFace;  // labels, buttons, check boxes
    int controlPx;
    const char* listFace;
    int listPx;
    int spinHeight;
};
constexpr EditionLook kFullAsciiLook{"新細明體", 12, "Fixedsys", 16, 22};
constexpr EditionLook kBasicLook{"Times New Roman", 13, "Courier New", 13, 24};

const char* const kWindowFace = "MS Sans Serif";
constexpr int kWindowPx = 11;
const char* const kCaption = kProgramCaption;

// Client area of the 501 x 338 outer frame.
constexpr int kClientWidth = 493;
constexpr int kClientHeight = 311;
constexpr int kPanelWidth = 261;
constexpr int kImagePaneHeight = 58;
constexpr int kImagePaneBorder = 2;
// The label stock's bar runs under both panels, adding its height to the window's.
constexpr int kStockBarHeight = 33;
// The status line under it, with the list's two settings at its right.
constexpr int kStatusLineHeight = 24;
// A fifth row of buttons under the classic four, for 儲存清單: the panel grows by its pitch.
constexpr int kButtonRows = 5;

// Places inside the right-hand panel.
constexpr int kLabelX = 10, kLabelWidth = 66;
constexpr int kSpinX = 80, kSpinWidth = 60, kRowTop = 10, kRowGap = 6;
constexpr int kButtonWidth = 115, kButtonHeight = 25, kButtonPitch = 28;
constexpr int kLeftButtonX = 10, kRightButtonX = 136;

struct SpinRow {
    const char* label;
    const char* hint;
    int min, max, value;
};
// Top to bottom: SpinEdit3, SpinEdit1, SpinEdit2.
constexpr SpinRow kMaxCharsRow{"條碼字數", "條碼最多字元數", 1, 22, 10};
constexpr SpinRow kNarrowRow{"條碼線寬", "細線寬度(Pixels)", 2, 5, 3};
constexpr SpinRow kLengthRow{"條碼長度", "條碼長度(Pixels)", 76, 150, 76};

const char* const kListHint = "格式:[值][;][說明]";
const char* const kSerialCaption = "&N 產生序號...";

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

void TfmBarCode::CreateControls() {
    const EditionLook& look = edition_ == Edition::Basic ? kBasicLook : kFullAsciiLook;
    const QFont controlFont = MappedFont(U(look.controlFace), look.controlPx);

    setWindowTitle(U(kCaption));
    setWindowIcon(AppIcon());
    setFont(MappedFont(U(kWindowFace), kWindowPx));
    resize(kClientWidth, kClientHeight + (kButtonRows - 4) * kButtonPitch + kStockBarHeight + kStatusLineHeight);

    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* outer = new QHBoxLayout;
    outer->setSpacing(0);
    rows->addLayout(outer, 1);

    // Left: the list above the image pane.
    Panel4 = new QFrame(this);
    auto* left = new QVBoxLayout(Panel4);
    left->setContentsMargins(1, 1, 1, 1);
    left->setSpacing(1);
    model_ = new EntryListModel(this);
    moBarCode = new EntryListView(Panel4);
    moBarCode->setModel(model_);
    moBarCode->setFont(MappedFont(U(look.listFace), look.listPx));
    moBarCode->setIconSize(QSize(kEntryRowHeight - 2, kEntryRowHeight - 2));
    moBarCode->setToolTip(U(kListHint));
    left->addWidget(moBarCode, 1);
    ScrollBox1 = new QScrollArea(Panel4);
    ScrollBox1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ScrollBox1->setLineWidth(kImagePaneBorder);
    ScrollBox1->setFixedHeight(kImagePaneHeight);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ImBarCode = new ImageControl;
    ImBarCode->setMinimumSize(0, 0);
    ScrollBox1->setWidget(ImBarCode);
    left->addWidget(ScrollBox1);
    outer->addWidget(Panel4, 1);

    // Right: settings, then the buttons.
    Panel2 = new QFrame(this);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setFixedWidth(kPanelWidth);
    outer->addWidget(Panel2);

    const auto makeButton = [&](const char* caption, int x, int row, int top) {
        auto* button = new QPushButton(U(caption), Panel2);
        button->setFont(controlFont);
        button->setGeometry(x, top + row * kButtonPitch, kButtonWidth, kButtonHeight);
        return button;
    };
    const auto makeLabel = [&](QWidget* parent, const char* caption, QRect place) {
        auto* label = new QLabel(U(caption), parent);
        label->setFont(controlFont);
        label->setGeometry(place);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    const int rowPitch = look.spinHeight + kRowGap;
    const auto makeSpin = [&](const SpinRow& row, int index, QLabel*& label) {
        const int top = kRowTop + index * rowPitch;
        label = makeLabel(Panel2, row.label, QRect(kLabelX, top, kLabelWidth, look.spinHeight));
        auto* spin = new TSpinEdit(row.min, row.max, row.value, Panel2);
        spin->setGeometry(kSpinX, top, kSpinWidth, look.spinHeight);
        spin->setToolTip(U(row.hint));
        return spin;
    };
    SpinEdit3 = makeSpin(kMaxCharsRow, 0, Label2);
    SpinEdit1 = makeSpin(kNarrowRow, 1, Label3);
    SpinEdit2 = makeSpin(kLengthRow, 2, Label4);

    const int checkTop = kRowTop + 3 * rowPitch;
    CheckBox1 = new QCheckBox(U("要印條碼說明"), Panel2);
    CheckBox1->setFont(controlFont);
    CheckBox1->setGeometry(kLabelX, checkTop, CheckBox1->sizeHint().width(), 18);
    CheckBox1->setChecked(true);

    const int groupTop = checkTop + 20;
    GroupBox1 = new QGroupBox(Panel2);
    GroupBox1->setGeometry(6, groupTop, kPanelWidth - 12, 70);
    Label1 = makeLabel(GroupBox1, "印出條碼抬頭", QRect(8, 12, 84, 21));
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setGeometry(96, 12, kPanelWidth - 12 - 96 - 8, 21);
    Edit1->setValidator(new Big5Validator(0, Edit1));
    CheckBox2 = new QCheckBox(U("印出條碼值內容"), GroupBox1);
    CheckBox2->setFont(controlFont);
    CheckBox2->setGeometry(8, 42, CheckBox2->sizeHint().width(), 18);
    CheckBox2->setChecked(true);

    const int buttonTop = groupTop + 70 + 8;
    btAdd = makeButton("&A 新增條碼", kLeftButtonX, 0, buttonTop);
    btDelete = makeButton("&D 刪除條碼", kLeftButtonX, 1, buttonTop);
    bbnOpen = makeButton("&O 載入文字檔", kLeftButtonX, 2, buttonTop);
    btSerial = makeButton(kSerialCaption, kLeftButtonX, 3, buttonTop);
    serialAction = new QAction(U(kSerialCaption), moBarCode);
    moBarCode->addAction(serialAction);
    moBarCode->setContextMenuPolicy(Qt::ActionsContextMenu);
    bnnPrinterSetup = makeButton("&S 印表機設定", kRightButtonX, 0, buttonTop);
    bbnPrinter = makeButton("&P 全部預覽...", kRightButtonX, 1, buttonTop);
    Button1 = makeButton("&M 選擇預覽...", kRightButtonX, 2, buttonTop);
    bbnExit = makeButton("&X 離開", kRightButtonX, 3, buttonTop);
    btSaveList = makeButton("&W 儲存清單", kLeftButtonX, 4, buttonTop);
    btSaveList->setToolTip(U("把清單存成文字檔，一行一筆（[值];[說明]），Big5 或 UTF-8"));

    stockBar = new QFrame(this);
    stockBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
    stockBar->setFixedHeight(kStockBarHeight);
    auto* stockRow = new QHBoxLayout(stockBar);
    stockRow->setContentsMargins(kLabelX, 2, kPanelWidth - kRightButtonX - kButtonWidth, 2);
    stockCaption = new QLabel(U("標籤紙:"), stockBar);
    stockCaption->setFont(controlFont);
    stockShown = new QLabel(stockBar);
    stockShown->setFont(controlFont);
    stockShown->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    stockShown->setMinimumWidth(0);
    stockShown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    btStock = new QPushButton(U("&L 選擇標籤紙..."), stockBar);
    btStock->setFont(controlFont);
    btStock->setFixedSize(kButtonWidth, kButtonHeight);
    checkCharacterBox = new QCheckBox(U("&K 檢查碼"), stockBar);
    checkCharacterBox->setFont(controlFont);
    checkCharacterBox->setToolTip(U("每個條碼在結束字元前加上 Code 39 的模 43 檢查碼"));
    checkInCaptionBox = new QCheckBox(U("說明印檢查碼"), stockBar);
    checkInCaptionBox->setFont(controlFont);
    checkInCaptionBox->setEnabled(false);
    stockRow->addWidget(stockCaption);
    stockRow->addWidget(stockShown, 1);
    stockRow->addWidget(checkCharacterBox);
    stockRow->addWidget(checkInCaptionBox);
    stockRow->addWidget(btStock);
    rows->addWidget(stockBar);

    statusLine = new QStatusBar(this);
    statusLine->setFont(controlFont);
    statusLine->setFixedHeight(kStatusLineHeight);
    statusLine->setSizeGripEnabled(false);
    duplicateWarningBox = new QCheckBox(U("重複警告"), statusLine);
    duplicateWarningBox->setFont(controlFont);
    duplicateWarningBox->setToolTip(U("載入、產生或新增條碼後，在狀態列指出重複的條碼值"));
    askUnsavedBox = new QCheckBox(U("未存先問"), statusLine);
    askUnsavedBox->setFont(controlFont);
    askUnsavedBox->setToolTip(U("清單有未儲存的項目時，載入其他檔案或離開前先詢問"));
    unprintableShown = new QLabel(statusLine);
    unprintableShown->setFont(controlFont);
    unprintableShown->setVisible(false);
    statusLine->addPermanentWidget(unprintableShown);
    statusLine->addPermanentWidget(duplicateWarningBox);
    statusLine->addPermanentWidget(askUnsavedBox);
    rows->addWidget(statusLine);

    QWidget* const focusOrder[] = {bbnExit,   bbnPrinter, bbnOpen,   bnnPrinterSetup, btAdd,
                                   btDelete,  Button1,    SpinEdit1, SpinEdit2,       SpinEdit3,
                                   CheckBox1, Edit1,      CheckBox2, checkCharacterBox, checkInCaptionBox,
                                   btStock,   btSaveList, duplicateWarningBox, askUnsavedBox, btSerial, moBarCode};
    for (std::size_t i = 0; i + 1 < std::size(focusOrder); ++i)
        setTabOrder(focusOrder[i], focusOrder[i + 1]);
    bbnExit->setFocus();

    setMinimumSize(kPanelWidth + 60, buttonTop + kButtonRows * kButtonPitch + kStockBarHeight + kStatusLineHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

std::string TfmBarCode::Caption() { return Big5(kCaption); }
