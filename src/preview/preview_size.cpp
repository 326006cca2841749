#include "preview/preview_size.h"

QSize OpeningSize(QSize wholePage, QSize freeArea, const std::optional<QSize>& kept) {
    const QSize wanted = kept.value_or(wholePage.expandedTo(kClassicPreviewSize));
    return freeArea.isValid() && !freeArea.isEmpty() ? wanted.boundedTo(freeArea) : wanted;
}
