#pragma once
#include <cstddef>

#include "stock/label_stock.h"

// How much of a symbol a product's label holds across, at a narrow width in tenths of a
// millimetre: bars and both quiet zones on whole dots of a printer of dpi, as the labels
// on label stock are laid out.

// The most symbol characters (start, stop and any check character among them) that fit.
std::size_t SymbolsAcross(const LabelStock& stock, int narrowTenths, int dpi);

// The widest narrow width below narrowTenths, down to the narrowest a user can choose,
// at which `symbols` symbol characters fit; 0 when none does.
int WidestNarrowHolding(const LabelStock& stock, std::size_t symbols, int narrowTenths, int dpi);

// The narrowest bar a user can choose, tenths of a millimetre.
inline constexpr int kLeastNarrowWidth = 2;
