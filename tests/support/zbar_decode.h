#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Code 39 symbols an independent decoder finds in an 8-bit gray image (0 black, 255 white),
// without start/stop characters, in the decoder's order. Pairs of full ASCII stay pairs.
std::vector<std::string> DecodeCode39(const std::uint8_t* gray, int width, int height);
