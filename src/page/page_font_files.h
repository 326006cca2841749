#pragma once

// Makes the page font's faces, where their packages install them, the only fonts the
// process has: fontconfig then reads those folders' caches and no configuration, which
// took a one-label run a fifth of its time. Pages come out as with every font there, as
// the page font is found and drawn the same; but text drawn in pixels may look otherwise
// (the system's hinting rules are not read), so only a job that writes PDFs calls it,
// before Qt's application object. False, the system's fonts left as they are, when a
// face is not there.
bool UsePageFontFilesAlone();
