// The export table of ORVEK: the About box, by ordinal alone.
#include <type_traits>

#include "platform/kernel/library_modules.h"
#include "platform/orvek/about_box.h"
#include "platform/orvek/orvek.h"

namespace platform {

namespace {
using internal::LibraryEntry;
using internal::LibraryModule;
const LibraryEntry kEntries[] = {
    {kOrvekAboutOrdinal, nullptr, reinterpret_cast<FARPROC>(&orvek::AboutBox)},
};
const LibraryModule kOrvek{kOrvekModuleName, kEntries};
}  // namespace

const internal::LibraryModule& OrvekLibrary() { return kOrvek; }

}  // namespace platform

static_assert(std::is_same_v<decltype(&platform::orvek::AboutBox), platform::OrvekAboutProc>,
              "ordinal 2 has the shape the program casts it to");
