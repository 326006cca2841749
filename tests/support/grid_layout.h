#pragma once
#include <string>
#include <vector>

#include "layout/label_settings.h"

class PageDocument;

// Every selected entry, in list order, as the grid of labels, recorded into the document's
// own pages after the open one (the first page replacing it): for tests that look at all
// the pages at once. Throws as PlanLabelGrid does.
void LayoutLabels(PageDocument& document, const std::vector<std::string>& entries,
                  const std::vector<bool>& selected, const LabelSettings& settings);
