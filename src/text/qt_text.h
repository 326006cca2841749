#pragma once
#include <QString>
#include <string>
#include <string_view>

// The model's Big5 bytes at the Qt edge.
QString ToQString(std::string_view big5);

// Typed text into Big5; a character Big5 cannot hold throws AppError naming it.
std::string ToBig5(const QString& text);
