#include "page/drawn_characters.h"

#include <QList>
#include <vector>

ToUnicodeFixes DrawnCharacters::Fixes(const QRawFont& font) const {
    ToUnicodeFixes fixes;
    if (glyphs_.empty() || !font.isValid()) return fixes;
    // Every code point of the plane but the surrogates, looked up at once, lowest first.
    std::vector<QChar> characters;
    for (char32_t u = 1; u < 0x10000; ++u)
        if (u < 0xD800 || u > 0xDFFF) characters.emplace_back(static_cast<char16_t>(u));
    std::vector<quint32> glyphs(characters.size());
    int count = static_cast<int>(glyphs.size());
    if (!font.glyphIndexesForChars(characters.data(), static_cast<int>(characters.size()), glyphs.data(), &count))
        return fixes;
    std::map<quint32, char16_t> first;
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] != 0 && glyphs_.count(glyphs[i])) first.try_emplace(glyphs[i], characters[i].unicode());
    for (const auto& [glyph, drawn] : glyphs_) {
        const auto named = first.find(glyph);
        if (named != first.end() && named->second != drawn) fixes.try_emplace(named->second, drawn);
    }
    return fixes;
}
