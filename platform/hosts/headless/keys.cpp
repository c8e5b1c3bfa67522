// Key names of the headless script and the characters keys type, on a US
// keyboard layout.
#include <cctype>
#include <string>

#include "platform/base/script_commands.h"
#include "platform/base/virtual_keys.h"
#include "platform/hosts/headless/headless_host.h"

namespace platform {

namespace {

struct NamedKey {
  const char* name;
  int vk;
};

// Names are compared with lowered input, so they must be in lower case. A key may have several.
constexpr NamedKey kNamedKeys[] = {
    {"escape", VK_ESCAPE},  {"esc", VK_ESCAPE},       {"return", VK_RETURN},
    {"enter", VK_RETURN},   {"tab", VK_TAB},          {"space", VK_SPACE},
    {"backspace", VK_BACK}, {"back", VK_BACK},        {"delete", VK_DELETE},
    {"del", VK_DELETE},     {"insert", VK_INSERT},    {"ins", VK_INSERT},
    {"home", VK_HOME},      {"end", VK_END},          {"pageup", VK_PRIOR},
    {"prior", VK_PRIOR},    {"pagedown", VK_NEXT},    {"next", VK_NEXT},
    {"left", VK_LEFT},      {"right", VK_RIGHT},      {"up", VK_UP},
    {"down", VK_DOWN},      {"control", VK_CONTROL},  {"ctrl", VK_CONTROL},
    {"shift", VK_SHIFT},    {"alt", VK_MENU},         {"menu", VK_MENU},
    {"pause", VK_PAUSE},    {"capslock", VK_CAPITAL},
};

// Unshifted and shifted characters of the punctuation keys.
struct Punctuation {
  int vk;
  char plain;
  char shifted;
};

// Read in both directions, from character to key and from key to character, so one entry serves
// both.
constexpr Punctuation kPunctuation[] = {
    {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// The index is the digit whose key types the character with Shift: index 2 holds '@'.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// Characters beyond ASCII have no key of their own here.
constexpr std::uint8_t kOtherCharacterKey = 0xDF;

}  // namespace

// Tries the named keys, then F1 to F12, then a single printable ASCII character; 0 means no match.
std::uint8_t VirtualKeyFromName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  for (const auto& k : kNamedKeys)
    if (lower == k.name) return static_cast<std::uint8_t>(k.vk);
  // At least two characters, so that a lone "f" stays the letter. "f5" gives VK_F1 + 4, while
  // "f13" gives 0.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int n = 0;
    for (std::size_t i = 1; i < lower.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return 0;
      n = n * 10 + (lower[i] - '0');
    }
    if (n >= 1 && n <= 12) return static_cast<std::uint8_t>(VK_F1 + n - 1);
    return 0;
  }
  if (lower.size() == 1) {
    bool shift = false;
    auto c = static_cast<std::uint8_t>(lower[0]);
    // Whether the character needs Shift is dropped here: "!" names the '1' key, which types '1'
    // unless the script holds Shift.
    if (c > ' ' && c < 127) return VirtualKeyForCharacter(c, shift);
  }
  return 0;
}

std::uint8_t VirtualKeyForCharacter(char32_t ch, bool& shift) {
  shift = false;
  // Taken out first, so that the casts to char further down see ASCII values and cannot cut a
  // larger one down to a false match.
  if (ch >= 0x80) return kOtherCharacterKey;
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  if (ch >= 'A' && ch <= 'Z') {
    shift = true;
    return static_cast<std::uint8_t>(ch);
  }
  if (ch >= '0' && ch <= '9') return static_cast<std::uint8_t>(ch);
  if (ch == ' ') return VK_SPACE;
  if (ch == '\t') return VK_TAB;
  if (ch == '\r' || ch == '\n') return VK_RETURN;
  // Stops at ten, short of the string's terminating zero, so that character 0 does not match it.
  for (int d = 0; d < 10; ++d) {
    if (kShiftedDigits[d] == static_cast<char>(ch)) {
      shift = true;
      return static_cast<std::uint8_t>('0' + d);
    }
  }
  for (const auto& p : kPunctuation) {
    if (p.plain == static_cast<char>(ch)) return static_cast<std::uint8_t>(p.vk);
    if (p.shifted == static_cast<char>(ch)) {
      shift = true;
      return static_cast<std::uint8_t>(p.vk);
    }
  }
  return kOtherCharacterKey;
}

// Control wins over Shift for letters and gives 1 to 26, so 'C' becomes 3. With Control held,
// other keys type nothing; 0 stands for no character, as with the arrow keys.
std::uint8_t CharacterForKey(std::uint8_t vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return static_cast<std::uint8_t>(vk - 'A' + 1);
    return shift ? vk : static_cast<std::uint8_t>(vk - 'A' + 'a');
  }
  if (control) return 0;
  if (vk >= '0' && vk <= '9') return shift ? static_cast<std::uint8_t>(kShiftedDigits[vk - '0']) : vk;
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return 0x1B;
    default: break;
  }
  for (const auto& p : kPunctuation)
    if (p.vk == vk) return static_cast<std::uint8_t>(shift ? p.shifted : p.plain);
  return 0;
}

}  // namespace platform
