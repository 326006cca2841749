#pragma once
#include <string_view>
#include <vector>

// Code 39 as a label printer draws it from a bar code command's data: the start and stop
// '*' added around the data (and the modulo 43 check character before the stop when asked),
// each character five bars and four spaces, three of them wide, characters a narrow space
// apart. The widths in dots of bar, space, bar, ... from the start's first bar to the stop's
// last. Throws std::runtime_error for a character outside the 43 of the symbology.
std::vector<int> InterpreterCode39Runs(std::string_view data, bool checkCharacter, int narrow, int wide);
