#pragma once
#include "layout/label_settings.h"
#include "symbology/entries.h"
#include "symbology/entry_texts.h"
#include "symbology/serial_run.h"

// A run as the list it stands for: its entries in list order, end to end as the label
// sheet holds them, each named by its place in the run. The run is checked whole first
// (throws AppError), so that nothing is made of a run that is refused.
struct SerialList {
    EntryTexts entries;
    EntryPlaces places;
};

SerialList ListOfRun(const SerialRequest& request, const LabelSettings& settings);
