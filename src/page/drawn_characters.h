#pragma once
#include <QRawFont>
#include <map>

#include "page/to_unicode_map.h"

// Which character each glyph of the page font stands for, as the captions drew it. Qt's
// PDF writer names a glyph, for a reader's search and copy, by the first code point the
// font maps to it: 色 and 子 share theirs with the Kangxi radicals U+2F8A and U+2F26,
// and read as those. The names are made from what was drawn instead.
class DrawnCharacters {
public:
    // The first character drawn with a glyph names it.
    void Drawn(quint32 glyph, char16_t character) { glyphs_.try_emplace(glyph, character); }
    // For each glyph drawn that the font maps a lower code point to than the character
    // drawn, that code point and the character.
    ToUnicodeFixes Fixes(const QRawFont& font) const;

private:
    std::map<quint32, char16_t> glyphs_;
};
