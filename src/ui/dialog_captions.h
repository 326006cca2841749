#pragma once

// The captions of the buttons every dialog of ours carries.
inline constexpr const char* kOkCaption = "確定";
inline constexpr const char* kCancelCaption = "取消";
