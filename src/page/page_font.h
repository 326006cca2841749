#pragma once
#include <QFont>
#include <QSize>
#include <string_view>

// The page font ("細明體", Big5) at a height in printer pixels.
QFont PageFont(int pixelHeight);

// Width and height of a Big5 text's cell in that font, in printer pixels.
QSize MeasureText(std::string_view big5, int pixelHeight);

// Shapes a text in the page font on the calling thread. HarfBuzz fills a list, shared by
// the whole process, of the languages it has met on the first shaping, and only reads it
// afterwards; its insertion is lock-free, which ThreadSanitizer cannot follow into the
// uninstrumented library. Called before threads that draw text start, so that they only
// read the list.
void ShapeTextOnce();
