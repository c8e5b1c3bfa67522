#include "platform/hosts/sdl/sdl_keys.h"

#include "platform/cp1252.h"
#include "platform/hosts/sdl/vk_codes.h"

namespace platform::sdl {

namespace {

struct KeyPair {
  SDL_Keycode key;
  std::uint8_t vk;
};

constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, kVkBack},    {SDLK_TAB, kVkTab},           {SDLK_RETURN, kVkReturn},
    {SDLK_KP_ENTER, kVkReturn},   {SDLK_RETURN2, kVkReturn},    {SDLK_LSHIFT, kVkShift},
    {SDLK_RSHIFT, kVkShift},      {SDLK_LCTRL, kVkControl},     {SDLK_RCTRL, kVkControl},
    {SDLK_LALT, kVkMenu},         {SDLK_RALT, kVkMenu},         {SDLK_PAUSE, kVkPause},
    {SDLK_CAPSLOCK, kVkCapital},  {SDLK_ESCAPE, kVkEscape},     {SDLK_SPACE, kVkSpace},
    {SDLK_PAGEUP, kVkPrior},      {SDLK_PAGEDOWN, kVkNext},     {SDLK_END, kVkEnd},
    {SDLK_HOME, kVkHome},         {SDLK_LEFT, kVkLeft},         {SDLK_UP, kVkUp},
    {SDLK_RIGHT, kVkRight},       {SDLK_DOWN, kVkDown},         {SDLK_PRINTSCREEN, kVkSnapshot},
    {SDLK_INSERT, kVkInsert},     {SDLK_DELETE, kVkDelete},     {SDLK_LGUI, kVkLWin},
    {SDLK_RGUI, kVkRWin},         {SDLK_APPLICATION, kVkApps},  {SDLK_KP_MULTIPLY, kVkMultiply},
    {SDLK_KP_PLUS, kVkAdd},       {SDLK_KP_MINUS, kVkSubtract}, {SDLK_KP_PERIOD, kVkDecimal},
    {SDLK_KP_DIVIDE, kVkDivide},  {SDLK_NUMLOCKCLEAR, kVkNumLock}, {SDLK_SCROLLLOCK, kVkScroll},
    // The punctuation keys of a US keyboard, by the character they type there.
    {SDLK_SEMICOLON, kVkSemicolon}, {SDLK_EQUALS, kVkEquals},   {SDLK_COMMA, kVkComma},
    {SDLK_MINUS, kVkMinus},       {SDLK_PERIOD, kVkPeriod},     {SDLK_SLASH, kVkSlash},
    {SDLK_BACKQUOTE, kVkGrave},   {SDLK_LEFTBRACKET, kVkLeftBracket}, {SDLK_BACKSLASH, kVkBackslash},
    {SDLK_RIGHTBRACKET, kVkRightBracket}, {SDLK_QUOTE, kVkQuote},
};

std::uint8_t FromKeycode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint8_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint8_t>(kVkF1 + (key - SDLK_F1));
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<std::uint8_t>(kVkF13 + (key - SDLK_F13));
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::uint8_t>(kVkNumpad0 + 1 + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return kVkNumpad0;
  for (const auto& pair : kNamedKeys) {
    if (pair.key == key) return pair.vk;
  }
  return 0;
}

SDL_Keycode UsKeycode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return SDLK_a + (scancode - SDL_SCANCODE_A);
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return SDLK_1 + (scancode - SDL_SCANCODE_1);
  switch (scancode) {
    case SDL_SCANCODE_0: return SDLK_0;
    case SDL_SCANCODE_SEMICOLON: return SDLK_SEMICOLON;
    case SDL_SCANCODE_EQUALS: return SDLK_EQUALS;
    case SDL_SCANCODE_COMMA: return SDLK_COMMA;
    case SDL_SCANCODE_MINUS: return SDLK_MINUS;
    case SDL_SCANCODE_PERIOD: return SDLK_PERIOD;
    case SDL_SCANCODE_SLASH: return SDLK_SLASH;
    case SDL_SCANCODE_GRAVE: return SDLK_BACKQUOTE;
    case SDL_SCANCODE_LEFTBRACKET: return SDLK_LEFTBRACKET;
    case SDL_SCANCODE_BACKSLASH: return SDLK_BACKSLASH;
    case SDL_SCANCODE_RIGHTBRACKET: return SDLK_RIGHTBRACKET;
    case SDL_SCANCODE_APOSTROPHE: return SDLK_QUOTE;
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace

std::uint8_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  if (std::uint8_t vk = FromKeycode(key); vk != 0) return vk;
  // A layout whose key types something else (a Cyrillic letter, an accented
  // character) still has a code for the key's place on the keyboard.
  return FromKeycode(UsKeycode(scancode));
}

std::uint8_t ControlCharForKey(std::uint8_t vk, bool ctrl) {
  switch (vk) {
    case kVkReturn:
    case kVkBack:
    case kVkTab:
    case kVkEscape:
      return vk;
    default:
      break;
  }
  if (ctrl && vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 1);
  return 0;
}

std::uint8_t Cp1252FromTypedText(std::string_view text) {
  if (text.empty()) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  char32_t c = 0;
  std::size_t length = 0;
  if (s[0] < 0x80) {
    c = s[0];
    length = 1;
  } else if ((s[0] & 0xE0) == 0xC0) {
    c = s[0] & 0x1F;
    length = 2;
  } else if ((s[0] & 0xF0) == 0xE0) {
    c = s[0] & 0x0F;
    length = 3;
  } else if ((s[0] & 0xF8) == 0xF0) {
    c = s[0] & 0x07;
    length = 4;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((s[i] & 0xC0) != 0x80) return 0;
    c = (c << 6) | (s[i] & 0x3F);
  }
  // Control characters come from ControlCharForKey, never from text.
  if (c < 0x20 || c == 0x7F) return 0;
  return Cp1252FromUnicode(c).value_or(0);
}

}  // namespace platform::sdl
