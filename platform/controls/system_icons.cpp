// The system's icons as 32 x 32 pictures in the 16 VGA colours: one
// character a pixel, '0'-'9' and 'A'-'F' the palette index (0 black,
// 7 silver, 8 grey, 9 red, A green, B yellow, C blue, F white), '.'
// transparent.
#include "platform/controls/system_icons.h"

namespace platform::controls {

namespace {

// A yellow warning triangle with a black exclamation mark.
constexpr IconImage kExclamationIcon{
    kIconExclamation,
    {
        "................................", "................................", "..............0000..............",
        "..............0000..............", ".............000000.............", ".............00BB00.............",
        "............00BBBB00............", "............00BBBB00............", "...........00BBBBBB00...........",
        "...........00BBBBBB00...........", "..........00BB0000BB00..........", ".........000BB0000BB000.........",
        ".........00BBB0000BBB00.........", "........000BBB0000BBB000........", "........00BBBB0000BBBB00........",
        ".......00BBBBB0000BBBBB00.......", ".......00BBBBB0000BBBBB00.......", "......00BBBBBB0000BBBBBB00......",
        "......00BBBBBB0000BBBBBB00......", ".....00BBBBBBB0000BBBBBBB00.....", "....000BBBBBBB0000BBBBBBB000....",
        "....00BBBBBBBBB00BBBBBBBBB00....", "...000BBBBBBBBBBBBBBBBBBBB000...", "...00BBBBBBBBBBBBBBBBBBBBBB00...",
        "..00BBBBBBBBBB0000BBBBBBBBBB00..", "..00BBBBBBBBBB0000BBBBBBBBBB00..", ".00BBBBBBBBBBB0000BBBBBBBBBBB00.",
        ".00BBBBBBBBBBBBBBBBBBBBBBBBBB00.", "00000000000000000000000000000000", "00000000000000000000000000000000",
        "..88888888888888888888888888888.", "................................",
    }};

// A red stop disc with a white cross.
constexpr IconImage kHandIcon{
    kIconHand,
    {
        "................................", "............00000000............", ".........00009999990000.........",
        "........0099999999999900........", "......00999999999999999900......", ".....0099999999999999999900.....",
        "....009999999999999999999900....", "....099999999999999999999990....", "...09999999999999999FFFF99990...",
        "..00999FFFF99999999FFFF9999900..", "..099999FFFF999999FFFF99999990..", "..0999999FFFF9999FFFF999999990..",
        ".009999999FFFF99FFFF99999999900.", ".0999999999FFFFFFFF999999999990.", ".09999999999FFFFFF9999999999990.",
        ".099999999999FFFF99999999999990.", ".09999999999FFFFFF9999999999990.", ".0999999999FFFFFFFF999999999990.",
        ".099999999FFFF99FFFF99999999990.", ".00999999FFFF9999FFFF9999999900.", "..099999FFFF999999FFFF99999990..",
        "..09999FFFF99999999FFFF9999990..", "..0099FFFF9999999999FFFF999900..", "...099999999999999999FFFF9990...",
        "....099999999999999999999990....", "....009999999999999999999900....", ".....0099999999999999999900.....",
        "......00999999999999999900......", "........0099999999999900........", ".........00009999990000.........",
        "............00000000............", "................................",
    }};

// Information: a white 'i' on a blue disc.
constexpr IconImage kAsteriskIcon{
    kIconAsterisk,
    {
        "................................", "............00000000............", ".........0000CCCCCC0000.........",
        "........00CCCCCCCCCCCC00........", "......00CCCCCCCCCCCCCCCC00......", ".....00CCCCCCCCCCCCCCCCCC00.....",
        "....00CCCCCCCCCCCCCCCCCCCC00....", "....0CCCCCCCCCFFFFCCCCCCCCC0....", "...0CCCCCCCCCCFFFFCCCCCCCCCC0...",
        "..00CCCCCCCCCCFFFFCCCCCCCCCC00..", "..0CCCCCCCCCCCFFFFCCCCCCCCCCC0..", "..0CCCCCCCCCCCCCCCCCCCCCCCCCC0..",
        ".00CCCCCCCCCCCCCCCCCCCCCCCCCC00.", ".0CCCCCCCCCCFFFFFFCCCCCCCCCCCC0.", ".0CCCCCCCCCCFFFFFFCCCCCCCCCCCC0.",
        ".0CCCCCCCCCCCCFFFFCCCCCCCCCCCC0.", ".0CCCCCCCCCCCCFFFFCCCCCCCCCCCC0.", ".0CCCCCCCCCCCCFFFFCCCCCCCCCCCC0.",
        ".0CCCCCCCCCCCCFFFFCCCCCCCCCCCC0.", ".00CCCCCCCCCCCFFFFCCCCCCCCCCC00.", "..0CCCCCCCCCCCFFFFCCCCCCCCCCC0..",
        "..0CCCCCCCCCCCFFFFCCCCCCCCCCC0..", "..00CCCCCCCCCCFFFFCCCCCCCCCC00..", "...0CCCCCCCCCCFFFFCCCCCCCCCC0...",
        "....0CCCCCCCFFFFFFFFCCCCCCC0....", "....00CCCCCCFFFFFFFFCCCCCC00....", ".....00CCCCCCCCCCCCCCCCCC00.....",
        "......00CCCCCCCCCCCCCCCC00......", "........00CCCCCCCCCCCC00........", ".........0000CCCCCC0000.........",
        "............00000000............", "................................",
    }};

// A white question mark on a green disc.
constexpr IconImage kQuestionIcon{
    kIconQuestion,
    {
        "................................", "............00000000............", ".........00002222220000.........",
        "........0022222222222200........", "......00222222222222222200......", ".....0022222222222222222200.....",
        "....00222222FFFFFF2222222200....", "....0222222FFFFFFFF222222220....", "...0222222FFF2222FFF222222220...",
        "..00222222FFF2222FFF2222222200..", "..02222222222222FFFF2222222220..", "..0222222222222FFFF22222222220..",
        ".0022222222222FFFF2222222222200.", ".0222222222222FFF22222222222220.", ".0222222222222FFF22222222222220.",
        ".0222222222222FFF22222222222220.", ".022222222222222222222222222220.", ".0222222222222FFF22222222222220.",
        ".0222222222222FFF22222222222220.", ".0022222222222FFF22222222222200.", "..0222222222222222222222222220..",
        "..0222222222222222222222222220..", "..0022222222222222222222222200..", "...02222222222222222222222220...",
        "....022222222222222222222220....", "....002222222222222222222200....", ".....0022222222222222222200.....",
        "......00222222222222222200......", "........0022222222222200........", ".........00002222220000.........",
        "............00000000............", "................................",
    }};

// A plain application window: a white window with a navy caption bar.
constexpr IconImage kApplicationIcon{
    kIconApplication,
    {
        "................................", "................................", "................................",
        "................................", "..0000000000000000000000000000..", "..0444444444444444444444444440..",
        "..04777744444444444444444444408.", "..047FF744444444444444444444408.", "..04777744444444444444444444408.",
        "..04444444444444444444444444408.", "..00000000000000000000000000008.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.", "..0FFFFFFFFFFFFFFFFFFFFFFFFFF08.",
        "..00000000000000000000000000008.", "....888888888888888888888888888.", "................................",
        "................................", "................................",
    }};

// The one list behind both functions below: a picture that is defined above but not entered here
// can be found by neither. It holds addresses, so the pictures themselves are not copied. The
// order matters only to callers that walk SystemIcons, since SystemIcon goes by the id stored in
// each picture. Being constexpr, the table is ready before any code runs, so other static
// initialisers may use it.
constexpr const IconImage* kSystemIcons[] = {&kApplicationIcon, &kHandIcon, &kQuestionIcon, &kExclamationIcon,
                                             &kAsteriskIcon};

}  // namespace

// Looks the icon up by comparing `id` with the one stored in each picture. The result points to a
// constant with static storage: it stays valid for the whole run, two calls with the same id give
// the same pointer, and the caller must not delete it.
const IconImage* SystemIcon(UINT id) {
  // A plain walk from the front is enough for so short a table. The first match wins, so ids have
  // to be unique; a second picture with the same id would never be returned from here.
  for (const IconImage* icon : kSystemIcons)
    if (icon->id == id) return icon;
  // An unknown id is an ordinary result, not an error. PaintStaticIcon takes the null pointer and
  // paints just the background, but a caller that reads the picture itself has to test for null
  // first.
  return nullptr;
}

// Gives a view of the table, not a copy. Its length comes from the array, so a new entry shows up
// here without any other change. The table has static storage, so the span may be kept, and both
// the pointers and the pictures are const, so callers can read but not alter them. No entry is
// null as long as the table is filled with addresses of the constants above, which is also what
// the loop in SystemIcon relies on when it reads the id without a test.
std::span<const IconImage* const> SystemIcons() { return kSystemIcons; }

}  // namespace platform::controls
