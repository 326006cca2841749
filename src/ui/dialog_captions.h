#pragma once

// The captions of the buttons every dialog of ours carries.
inline constexpr const char* kOkCaption = "確定";
inline constexpr const char* kCancelCaption = "取消";

// The PDF printer's name wherever a dialog names the printer.
inline constexpr const char* kPdfPrinterName = "PDF 檔案";
