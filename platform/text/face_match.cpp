/*
 * Turns a font request into an opened FreeType face by way of fontconfig. MatchFace maps the face
 * name to a list of families, takes the fontconfig lock, lets fontconfig sort the installed fonts
 * and opens them in turn until one is usable. The configuration behind the lock is loaded once per
 * process, either early on a thread started by PreloadFontConfiguration or by the first
 * LockFontconfig call, which waits for that thread if it is still at work.
 */
#include "platform/text/face_match.h"

#include <pthread.h>

#include <algorithm>
#include <csignal>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/base/unicode.h"

namespace platform::text {

namespace {

const std::vector<std::string>& SansFamilies() {
  static const std::vector<std::string> v = {"Liberation Sans", "DejaVu Sans", "sans-serif"};
  return v;
}
const std::vector<std::string>& SerifFamilies() {
  static const std::vector<std::string> v = {"Liberation Serif", "DejaVu Serif", "serif"};
  return v;
}
const std::vector<std::string>& MonoFamilies() {
  static const std::vector<std::string> v = {"Liberation Mono", "DejaVu Sans Mono", "monospace"};
  return v;
}

// Fixed pitch is tested together with the modern family and before the others, so 0x11 (roman,
// fixed) gives "monospace" while 0x12 gives "serif". Swiss and unknown families end at
// "sans-serif".
const char* GenericFor(std::uint8_t pitchAndFamily) {
  const auto family = static_cast<std::uint8_t>(pitchAndFamily & kFamilyMask);
  if (family == kFamilyModern || (pitchAndFamily & 0x03) == kFixedPitch) return "monospace";
  if (family == kFamilyRoman) return "serif";
  if (family == kFamilyScript) return "cursive";
  return "sans-serif";
}

}  // namespace

namespace {

// fontconfig's configuration and font list, loaded once: on a thread of its
// own when the start-up code asks early, else by the first that needs it.
class ConfigLoad {
 public:
  ConfigLoad() = default;
  ConfigLoad(const ConfigLoad&) = delete;
  ConfigLoad& operator=(const ConfigLoad&) = delete;
  // The join must come before the members go: the thread writes config_, and destroying a
  // std::thread that is still joinable ends the process.
  ~ConfigLoad() {
    if (thread_.joinable()) thread_.join();
  }

  void Begin() {
    try {
      std::call_once(begun_, [this] {
        // The thread takes none of the program's signals: those go to the
        // thread that waits for them.
        sigset_t all;
        sigset_t old;
        sigfillset(&all);
        // A new thread inherits the signal mask of its creator, so signals are blocked here before
        // the thread starts. Restore puts the caller's mask back even when the std::thread
        // constructor throws.
        pthread_sigmask(SIG_SETMASK, &all, &old);
        struct Restore {
          const sigset_t& mask;
          ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
        } restore{old};
        thread_ = std::thread([this] { config_.reset(FcInitLoadConfigAndFonts()); });
      });
    } catch (const std::system_error&) {
      // No thread to be had: the first that needs the configuration loads it.
    }
  }

  FcConfig* Get() {
    // Shares begun_ with Begin, so one of them loads. If Begin's thread could not be started, the
    // exception left the flag unset and the load happens here, on the caller's thread.
    std::call_once(begun_, [this] { config_.reset(FcInitLoadConfigAndFonts()); });
    // Begin's call_once is over once the thread has started, not when it has finished. The join
    // makes config_ complete before it is read, and joined_ lets several callers wait for one
    // join.
    std::call_once(joined_, [this] {
      if (thread_.joinable()) thread_.join();
    });
    return config_.get();
  }

 private:
  std::once_flag begun_;
  std::once_flag joined_;
  std::thread thread_;
  FcConfigPtr config_;
};

ConfigLoad& TheConfigLoad() {
  static ConfigLoad load;
  return load;
}

}  // namespace

void PreloadFontConfiguration() { TheConfigLoad().Begin(); }

FontconfigAccess LockFontconfig() {
  // Its use is serialised because a configuration is not safe to share
  // between threads while it loads caches.
  static std::mutex lock;
  // The configuration is fetched before the mutex is taken, so waiting for the load does not hold
  // the lock. The lock then travels to the caller in the result; a holder must let it go before
  // calling this again, since std::mutex is not recursive.
  FcConfig* config = TheConfigLoad().Get();
  return {std::unique_lock<std::mutex>(lock), config};
}

// Returns a copy because the string fontconfig hands out belongs to the pattern. A missing value
// gives an empty string.
std::string PatternString(FcPattern* p, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* p, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(p, object, 0, &value) == FcResultMatch ? value : fallback;
}

// The legacy names are matched whole and in any case. Another name is asked for as it stands, with
// the generic family behind it: "Arial" with 0x22 gives "Arial", "sans-serif".
FamilyRequest FamiliesFor(const std::string& face, std::uint8_t pitchAndFamily) {
  const std::string name = LowerText(face);
  if (name == "helv" || name == "ms sans serif") return {SansFamilies(), false};
  if (name == "tms rmn" || name == "ms serif") return {SerifFamilies(), false};
  if (name == "courier") return {MonoFamilies(), false};
  if (name == "system") return {SansFamilies(), true};
  FamilyRequest r;
  if (!face.empty()) r.families.push_back(Utf8FromText(face));
  r.families.emplace_back(GenericFor(pitchAndFamily));
  return r;
}

FaceChoice MatchFace(const FontSpec& spec) {
  FaceChoice choice;
  const FamilyRequest request = FamiliesFor(spec.face, spec.pitchAndFamily);
  int weight = spec.weight <= 0 ? 400 : std::clamp(spec.weight, 1, 1000);
  // "System" at 400 becomes 700, while a request for 900 stays 900. The result is stored before
  // any early return, so wantedWeight holds even when no face is found.
  if (request.bold) weight = std::max(weight, 700);
  choice.wantedWeight = weight;

  FontconfigAccess fc = LockFontconfig();
  if (fc.config == nullptr) return choice;

  FcPatternPtr pattern(FcPatternCreate());
  if (!pattern) return choice;
  for (const auto& family : request.families)
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pattern.get(), FC_WEIGHT, FcWeightFromOpenTypeDouble(weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, spec.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Substitution adds the configuration's aliases and rules, and the defaults then fill what is
  // still unset; FcFontSort expects both to have been done.
  FcConfigSubstitute(fc.config, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());

  // Walk the candidates best first: the best match may be a bitmap-only face
  // or a file that no longer loads.
  FcResult result = FcResultNoMatch;
  FcFontSetPtr fonts(FcFontSort(fc.config, pattern.get(), FcTrue, nullptr, &result));
  if (!fonts) return choice;
  for (int i = 0; i < fonts->nfont; ++i) {
    FcPatternPtr font(FcFontRenderPrepare(fc.config, pattern.get(), fonts->fonts[i]));
    if (!font) continue;
    FcBool scalable = FcFalse;
    if (FcPatternGetBool(font.get(), FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
    const std::string file = PatternString(font.get(), FC_FILE);
    if (file.empty()) continue;
    auto face = FtFace::Open(file.c_str(), PatternInt(font.get(), FC_INDEX, 0));
    if (!face || !FT_IS_SCALABLE(face->get())) continue;
    // Characters are looked up by Unicode value, so a face without a Unicode charmap is passed
    // over.
    if (FT_Select_Charmap(face->get(), FT_ENCODING_UNICODE) != 0) continue;
    // Stays at regular when the font names no weight, which converts to 400.
    double fcWeight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(font.get(), FC_WEIGHT, 0, &fcWeight);
    choice.face = std::move(face);
    choice.family = PatternString(font.get(), FC_FAMILY);
    choice.weight = static_cast<int>(FcWeightToOpenTypeDouble(fcWeight));
    choice.slanted = PatternInt(font.get(), FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return choice;
  }
  return choice;
}

}  // namespace platform::text
