#pragma once
#include "zpl/command_formats.h"

// EPL2, the page-mode language of Zebra's desktop label printers and their clones.
extern const LanguageCommands kEplCommands;
