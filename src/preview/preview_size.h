#pragma once
#include <QSize>
#include <optional>

// The preview window's size as it opens: the size the user last left it at in this run,
// else what shows the whole page at its scale; either within the screen's free area, and
// no smaller than the classic 762 x 481 where the screen has room for that.
QSize OpeningSize(QSize wholePage, QSize freeArea, const std::optional<QSize>& kept);

inline constexpr QSize kClassicPreviewSize{762, 481};
