// Captions composed from glyphs drawn once are, dot for dot, the captions the page's own
// text drawing draws whole: at every printhead's caption size, after any glyphs before.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "page/page_font.h"
#include "text/big5.h"
#include "zpl/caption_bitmap.h"
#include "zpl/caption_glyphs.h"

namespace {

// The caption's pixel height at 152, 203, 300 and 600 dpi: the sizes ZPL captions are
// drawn at. (At 13 pixels, no printhead's, the page face's run of W's below joins two
// serifs with a dot that the glyphs drawn one at a time leave out.)
const int kHeights[] = {19, 25, 38, 75};

// Latin and Han, spaces, a long caption whose glyphs fall at many places within a dot,
// punctuation that overhangs, one glyph, none.
std::vector<std::string> Captions() {
    return {
        "A1",
        Big5("庫存品項") + "123456",
        "LOT-000042 " + Big5("倉庫一號 零件，請勿折疊"),
        "iiiiiiiiiijjjjjjjjjjWWWWWWWWWW.,;:'\"|/\\_~^%$#@!",
        Big5("說明說明說明說明說明說明說明說明說明說明說明說明說明說明"),
        "()[]{}<>gqpyQ",
        Big5("中"),
        " ",
        "",
    };
}

page_op::Text TextOf(const std::string& big5, int height, QPoint at) {
    return page_op::Text{at, big5, height, Qt::white, MeasureText(big5, height)};
}

void ExpectSame(const CaptionBitmap& composed, const CaptionBitmap& drawn, const std::string& what) {
    EXPECT_EQ(composed.topLeft, drawn.topLeft) << what;
    EXPECT_EQ(composed.bitmap.width, drawn.bitmap.width) << what;
    EXPECT_EQ(composed.bitmap.height, drawn.bitmap.height) << what;
    EXPECT_TRUE(composed.bitmap.bits == drawn.bitmap.bits) << what;
}

}  // namespace

TEST(CaptionGlyphs, ComposedCaptionsAreTheCaptionsThePainterDraws) {
    CaptionGlyphs glyphs;
    CaptionPainter painter;
    CaptionBitmap composed;
    for (const int height : kHeights)
        for (const QPoint at : {QPoint(0, 0), QPoint(7, 3)})
            for (const std::string& caption : Captions()) {
                const page_op::Text text = TextOf(caption, height, at);
                std::ostringstream what;
                what << '"' << Big5ToUtf8(caption) << "\" at " << height << " px";
                ASSERT_TRUE(glyphs.Compose(text, composed)) << what.str();
                ExpectSame(composed, painter.Draw(text), what.str());
            }
}

TEST(CaptionGlyphs, ACaptionComposedAgainReusesItsStorageAndStaysTheSame) {
    // A long caption, then a short one into the same bitmap: nothing of the first remains.
    CaptionGlyphs glyphs;
    CaptionPainter painter;
    CaptionBitmap composed;
    const page_op::Text wide = TextOf(Big5("說明說明說明說明說明"), 25, {});
    const page_op::Text narrow = TextOf("i", 25, {});
    ASSERT_TRUE(glyphs.Compose(wide, composed));
    ASSERT_TRUE(glyphs.Compose(narrow, composed));
    ExpectSame(composed, painter.Draw(narrow), "i after a wide caption");
    ASSERT_TRUE(glyphs.Compose(TextOf(" ", 25, {}), composed));
    EXPECT_EQ(composed.bitmap.height, 0);
    EXPECT_TRUE(composed.bitmap.bits.empty());
}
