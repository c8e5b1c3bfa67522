/*
 * Turns an SDL key into a virtual-key code in at most two passes through the same lookup. The
 * keycode, which depends on the user's layout, is tried first; if that gives nothing, the scancode
 * is turned into the keycode a US keyboard has at that place, and that is looked up instead. Zero
 * means "no code" in both passes, so no table entry may map to it. Nothing is remembered between
 * calls.
 */
#include "platform/hosts/sdl/sdl_keys.h"

#include "platform/base/cp1252.h"
#include "platform/base/virtual_keys.h"

namespace platform::sdl {

namespace {

struct KeyPair {
  SDL_Keycode key;
  std::uint8_t vk;
};

// Searched from the top, so the first match wins. Several keys may share one code: both Shift keys
// give VK_SHIFT, and the caller cannot tell left from right by the result. Letters, digits,
// function keys and keypad digits are handled as ranges in FromKeycode.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    // The punctuation keys of a US keyboard, by the character they type there.
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

std::uint8_t FromKeycode(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<std::uint8_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<std::uint8_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<std::uint8_t>(VK_F1 + (key - SDLK_F1));
  // A range of its own, because SDL's keycode for F13 does not directly follow the one for F12.
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<std::uint8_t>(VK_F13 + (key - SDLK_F13));
  // SDL orders the keypad digits 1 to 9 and then 0, so 0 is tested apart. SDLK_KP_3 gives
  // VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<std::uint8_t>(VK_NUMPAD0 + 1 + (key - SDLK_KP_1));
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  for (const auto& pair : kNamedKeys) {
    if (pair.key == key) return pair.vk;
  }
  return 0;
}

SDL_Keycode UsKeycode(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return SDLK_a + (scancode - SDL_SCANCODE_A);
  // Scancodes run 1 to 9 and then 0, while keycodes start at 0, so 0 goes through the switch.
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
    // SDLK_UNKNOWN is in no range and no table entry, so FromKeycode turns it into 0.
    default: return SDLK_UNKNOWN;
  }
}

}  // namespace

std::uint8_t VirtualKeyFromSdl(SDL_Keycode key, SDL_Scancode scancode) {
  // On a French layout SDLK_a arrives with SDL_SCANCODE_Q and gives 'A' here, without a look at
  // the scancode.
  if (std::uint8_t vk = FromKeycode(key); vk != 0) return vk;
  // A layout whose key types something else (a Cyrillic letter, an accented
  // character) still has a code for the key's place on the keyboard.
  return FromKeycode(UsKeycode(scancode));
}

}  // namespace platform::sdl
