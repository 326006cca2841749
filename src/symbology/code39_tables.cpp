#include "symbology/code39_tables.h"

const std::string_view Code39Alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. *$/+%";

const std::string_view Code39CheckValues = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

const std::string_view Code39Patterns =
    "NNNWWNWNN" "WNNWNNNNW" "NNWWNNNNW" "WNWWNNNNN" "NNNWWNNNW"   // 0 1 2 3 4
    "WNNWWNNNN" "NNWWWNNNN" "NNNWNNWNW" "WNNWNNWNN" "NNWWNNWNN"   // 5 6 7 8 9
    "WNNNNWNNW" "NNWNNWNNW" "WNWNNWNNN" "NNNNWWNNW" "WNNNWWNNN"   // A B C D E
    "NNWNWWNNN" "NNNNNWWNW" "WNNNNWWNN" "NNWNNWWNN" "NNNNWWWNN"   // F G H I J
    "WNNNNNNWW" "NNWNNNNWW" "WNWNNNNWN" "NNNNWNNWW" "WNNNWNNWN"   // K L M N O
    "NNWNWNNWN" "NNNNNNWWW" "WNNNNNWWN" "NNWNNNWWN" "NNNNWNWWN"   // P Q R S T
    "WWNNNNNNW" "NWWNNNNNW" "WWWNNNNNN" "NWNNWNNNW" "WWNNWNNNN"   // U V W X Y
    "NWWNWNNNN" "NWNNNNWNW" "WWNNNNWNN" "NWWNNNWNN" "NWNNWNWNN"   // Z - . space *
    "NWNWNWNNN" "NWNWNNNWN" "NWNNNWNWN" "NNNWNWNWN";              // $ / + %

// The standard full-ASCII table, except that $ % + / stand for themselves.
const std::array<std::string_view, 128> FullAsciiTable = {
    "%U", "$A", "$B", "$C", "$D", "$E", "$F", "$G", "$H", "$I", "$J", "$K", "$L", "$M", "$N", "$O",  //   0- 15
    "$P", "$Q", "$R", "$S", "$T", "$U", "$V", "$W", "$X", "$Y", "$Z", "%A", "%B", "%C", "%D", "%E",  //  16- 31
    " ",  "/A", "/B", "/C", "$",  "%",  "/F", "/G", "/H", "/I", "/J", "+",  "/L", "-",  ".",  "/",   //  32- 47
    "0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "/Z", "%F", "%G", "%H", "%I", "%J",  //  48- 63
    "%V", "A",  "B",  "C",  "D",  "E",  "F",  "G",  "H",  "I",  "J",  "K",  "L",  "M",  "N",  "O",   //  64- 79
    "P",  "Q",  "R",  "S",  "T",  "U",  "V",  "W",  "X",  "Y",  "Z",  "%K", "%L", "%M", "%N", "%O",  //  80- 95
    "%W", "+A", "+B", "+C", "+D", "+E", "+F", "+G", "+H", "+I", "+J", "+K", "+L", "+M", "+N", "+O",  //  96-111
    "+P", "+Q", "+R", "+S", "+T", "+U", "+V", "+W", "+X", "+Y", "+Z", "%P", "%Q", "%R", "%S", "%T",  // 112-127
};
