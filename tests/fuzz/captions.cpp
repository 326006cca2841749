// Caption composition: the title box's text, value and description arrive unchanged
// (the value upper-cased, ASCII letters only, in the basic edition) and in order.
// The input is flags, then title box text, value and description separated by NULs.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "require.h"
#include "symbology/byte_text.h"
#include "symbology/entries.h"

namespace {

std::vector<std::string_view> Fields(std::string_view bytes, std::size_t count) {
    std::vector<std::string_view> fields;
    while (fields.size() + 1 < count) {
        const std::size_t nul = bytes.find('\0');
        if (nul == std::string_view::npos)
            break;
        fields.push_back(bytes.substr(0, nul));
        bytes.remove_prefix(nul + 1);
    }
    fields.push_back(bytes);
    fields.resize(count);
    return fields;
}

bool IsAsciiLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1)
        return 0;
    const auto fields = Fields(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), 3);
    const std::string_view titleBox = fields[0], value = fields[1], description = fields[2];

    const std::string title = MakeTitle(titleBox);
    if (titleBox.empty())
        REQUIRE(title.empty());
    else
        REQUIRE(title.size() == titleBox.size() + 3 && title.rfind(titleBox, 0) == 0 &&
                title.compare(titleBox.size(), 3, " : ") == 0);

    const CaptionSettings settings{title, (data[0] & 1) != 0, (data[0] & 2) ? Edition::Basic : Edition::FullAscii};
    const CaptionTarget target = (data[0] & 4) ? PageTarget : ScreenTarget;
    const std::string caption = CaptionText(value, description, target, settings);

    REQUIRE(caption.rfind(title, 0) == 0);
    REQUIRE(caption.size() >= title.size() + description.size() &&
            caption.compare(caption.size() - description.size(), description.size(), description) == 0);
    const std::string_view middle =
        std::string_view(caption).substr(title.size(), caption.size() - title.size() - description.size());
    if (!settings.includeValue) {
        REQUIRE(middle == (target == ScreenTarget ? " " : ""));
        return 0;
    }
    REQUIRE(middle.size() == value.size() + 1 && middle.back() == ' ');
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool folded = settings.edition == Edition::Basic && IsAsciiLower(value[i]);
        REQUIRE(middle[i] == (folded ? static_cast<char>(value[i] - 'a' + 'A') : value[i]));
    }
    // Upper-casing is the same whichever way round it is composed.
    if (settings.edition == Edition::Basic)
        REQUIRE(UpperCase(middle) == middle);
    return 0;
}
