// The export table of ORVEK: the About box, by ordinal alone.
#include <type_traits>

#include "platform/kernel/libraries.h"
#include "platform/orvek.h"
#include "platform/orvek/about_box.h"

namespace platform {

namespace {
const LibraryEntry kEntries[] = {
    {ORVEK_ORDINAL_ABOUT, nullptr, reinterpret_cast<FARPROC>(&orvek::AboutBox)},
};
const LibraryModule kOrvek{ORVEK_LIBRARY, kEntries};
}  // namespace

const LibraryModule& OrvekLibrary() { return kOrvek; }

}  // namespace platform

static_assert(std::is_same_v<decltype(&platform::orvek::AboutBox), ORVEKABOUTPROC>,
              "ordinal 2 has the shape the program casts it to");
