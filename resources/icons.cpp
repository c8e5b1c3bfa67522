// The saver's own icon as a 32 x 32 picture in the 16 VGA colours: one
// character a pixel, '0'-'9' and 'A'-'F' the palette index (0 black,
// 4 dark red, 7 silver, 8 grey, A green, B yellow, F white), '.' transparent.
#include "resources/icons.h"

#include "resources/resource_ids.h"

using platform::controls::IconImage;

namespace {

// The saver: a small monitor with a line of text drifting across its screen.
constexpr IconImage kProgramIcon{
    kProgramIconId,
    {
        "................................", "................................", ".000000000000000000000000000000.",
        ".0FFFFFFFFFFFFFFFFFFFFFFFFFFFF0.", ".0F7777777777777777777777777780.", ".0F7788888888888888888888887780.",
        ".0F77800000000000000000000F7780.", ".0F77800000000000000000000F7780.", ".0F77800000000000000000000F7780.",
        ".0F77800000000000000000000F7780.", ".0F77800BBB0BBB0BB00BBB0B0F7780.", ".0F77800B0000B00B0B0B0B0B0F7780.",
        ".0F77800BBB00B00BB00B0B0B0F7780.", ".0F7780000B00B00B0B0B0B0B0F7780.", ".0F77800BBB00B00B0B0BBB0BBF7780.",
        ".0F77800000000000000000000F7780.", ".0F77804040404040404040400F7780.", ".0F77800000000000000000000F7780.",
        ".0F77800000000000000000000F7780.", ".0F778FFFFFFFFFFFFFFFFFFFFF7780.", ".0F77777777777777777777777AA780.",
        ".0F7777777777777777777777777780.", ".0F8888888888888888888888888880.", ".000000000000000000000000000000.",
        "............08888880............", "............08888880............", "............00000000............",
        ".......0FFFFFFFFFFFFFFFF0.......", ".......077777777777777770.......", ".......000000000000000000.......",
        "................................", "................................",
    }};

}  // namespace

const IconImage& ProgramIcon() { return kProgramIcon; }
