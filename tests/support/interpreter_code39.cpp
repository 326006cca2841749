#include "support/interpreter_code39.h"

#include <array>
#include <stdexcept>
#include <string>

namespace {

// The symbology's table, its characters in the order of their check values (0 to 42), then
// the start/stop character. Each pattern is bar, space, bar, space, ... bar: 1 wide, 0 narrow.
struct Code39Character {
    char character;
    const char* elements;
};
constexpr std::array<Code39Character, 44> kCode39 = {{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
}};
constexpr int kCheckModulus = 43;

int TableIndex(char c) {
    for (int i = 0; i < static_cast<int>(kCode39.size()) - 1; ++i)
        if (kCode39[i].character == c) return i;
    throw std::runtime_error(std::string("Code 39: no such character '") + c + "'");
}

}  // namespace

std::vector<int> InterpreterCode39Runs(std::string_view data, bool checkCharacter, int narrow, int wide) {
    std::vector<int> indices;
    int sum = 0;
    for (const char c : data) {
        indices.push_back(TableIndex(c));
        sum += indices.back();
    }
    if (checkCharacter) indices.push_back(sum % kCheckModulus);
    const int startStop = static_cast<int>(kCode39.size()) - 1;
    indices.insert(indices.begin(), startStop);
    indices.push_back(startStop);

    std::vector<int> runs;
    for (const int index : indices) {
        if (!runs.empty()) runs.push_back(narrow);  // the gap between characters
        for (const char* e = kCode39[index].elements; *e; ++e) runs.push_back(*e == '1' ? wide : narrow);
    }
    return runs;
}
