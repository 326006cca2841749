#pragma once

// The two programs differ only in this value: what a value may hold and how it is encoded.
enum class Edition {
    FullAscii,  // any 7-bit character, through the full-ASCII expansion
    Basic,      // the 43 data characters, letters upper-cased
};
