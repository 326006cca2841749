#pragma once
#include "zpl/command_formats.h"

// TSPL2, the language of TSC's label printers and of many others.
extern const LanguageCommands kTsplCommands;
