#pragma once
#include <optional>
#include <string>

#include "support/gray_image.h"

// The text a second decoder, independent of zbar and set to read full ASCII, finds in
// the image: one Code 39 symbol with its pairs turned back into characters. Nothing when
// it finds no symbol or refuses one (a shift character with no letter after it).
// zbar cannot be that referee: it accepts the full-ASCII setting for Code 39 and ignores it.
std::optional<std::string> ReadFullAscii(const GrayImage& image);
