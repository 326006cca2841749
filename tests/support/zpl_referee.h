#pragma once
#include <QImage>
#include <string>
#include <vector>

// An independent ZPL II renderer (the npm package zpl-renderer-js, a WebAssembly build of an
// open-source renderer, run by node from tests/zpl_referee): every label of a stream as
// 8-bit gray, black 0, white 255. Labels of widthDots x heightDots at dotsPerMm; `folder`
// takes its pictures. Throws std::runtime_error, with what it said, when it cannot render.
std::vector<QImage> RenderZpl(const std::string& zplPath, int widthDots, int heightDots, int dotsPerMm,
                              const std::string& folder);
