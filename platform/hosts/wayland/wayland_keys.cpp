/*
 * Turns a key of the current layout into a Windows virtual-key code. VirtualKeyOf takes the key's
 * unshifted symbol from xkbcommon, and VirtualKeyFromKeysym maps it, by arithmetic for letters,
 * digits and function keys and through a table for the rest. When that gives 0, the key's place on
 * a US keyboard supplies another symbol, which goes through the same mapping. Nothing is kept
 * between calls.
 */
#include "platform/hosts/wayland/wayland_keys.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <iterator>

#include "platform/base/virtual_keys.h"

namespace platform::wayland {

namespace {

struct KeyPair {
  xkb_keysym_t keysym;
  std::uint8_t vk;
};

// Several keysyms may share one code, as both Shift keys do. NoSymbol must stay out of the table:
// its absence is what makes an unmapped key come out as 0.
constexpr KeyPair kNamedKeys[] = {
    {XKB_KEY_BackSpace, VK_BACK},
    {XKB_KEY_Tab, VK_TAB},
    {XKB_KEY_ISO_Left_Tab, VK_TAB},
    {XKB_KEY_Return, VK_RETURN},
    {XKB_KEY_KP_Enter, VK_RETURN},
    {XKB_KEY_Shift_L, VK_SHIFT},
    {XKB_KEY_Shift_R, VK_SHIFT},
    {XKB_KEY_Control_L, VK_CONTROL},
    {XKB_KEY_Control_R, VK_CONTROL},
    {XKB_KEY_Alt_L, VK_MENU},
    {XKB_KEY_Alt_R, VK_MENU},
    {XKB_KEY_Meta_L, VK_MENU},
    {XKB_KEY_Meta_R, VK_MENU},
    {XKB_KEY_ISO_Level3_Shift, VK_MENU},
    {XKB_KEY_Pause, VK_PAUSE},
    {XKB_KEY_Caps_Lock, VK_CAPITAL},
    {XKB_KEY_Escape, VK_ESCAPE},
    {XKB_KEY_space, VK_SPACE},
    {XKB_KEY_Prior, VK_PRIOR},
    {XKB_KEY_Next, VK_NEXT},
    {XKB_KEY_End, VK_END},
    {XKB_KEY_Home, VK_HOME},
    {XKB_KEY_Left, VK_LEFT},
    {XKB_KEY_Up, VK_UP},
    {XKB_KEY_Right, VK_RIGHT},
    {XKB_KEY_Down, VK_DOWN},
    {XKB_KEY_Print, VK_SNAPSHOT},
    {XKB_KEY_Insert, VK_INSERT},
    {XKB_KEY_Delete, VK_DELETE},
    {XKB_KEY_Super_L, VK_LWIN},
    {XKB_KEY_Super_R, VK_RWIN},
    {XKB_KEY_Menu, VK_APPS},
    {XKB_KEY_KP_Multiply, VK_MULTIPLY},
    {XKB_KEY_KP_Add, VK_ADD},
    {XKB_KEY_KP_Subtract, VK_SUBTRACT},
    {XKB_KEY_KP_Decimal, VK_DECIMAL},
    {XKB_KEY_KP_Divide, VK_DIVIDE},
    {XKB_KEY_Num_Lock, VK_NUMLOCK},
    {XKB_KEY_Scroll_Lock, VK_SCROLL},
    // The keypad without Num Lock: the keys it stands for.
    {XKB_KEY_KP_Prior, VK_PRIOR},
    {XKB_KEY_KP_Next, VK_NEXT},
    {XKB_KEY_KP_End, VK_END},
    {XKB_KEY_KP_Home, VK_HOME},
    {XKB_KEY_KP_Left, VK_LEFT},
    {XKB_KEY_KP_Up, VK_UP},
    {XKB_KEY_KP_Right, VK_RIGHT},
    {XKB_KEY_KP_Down, VK_DOWN},
    {XKB_KEY_KP_Insert, VK_INSERT},
    {XKB_KEY_KP_Delete, VK_DELETE},
    {XKB_KEY_KP_Begin, VK_CLEAR},
    // The punctuation keys of a US keyboard, by the character they type there.
    {XKB_KEY_semicolon, VK_OEM_1},
    {XKB_KEY_equal, VK_OEM_PLUS},
    {XKB_KEY_comma, VK_OEM_COMMA},
    {XKB_KEY_minus, VK_OEM_MINUS},
    {XKB_KEY_period, VK_OEM_PERIOD},
    {XKB_KEY_slash, VK_OEM_2},
    {XKB_KEY_grave, VK_OEM_3},
    {XKB_KEY_bracketleft, VK_OEM_4},
    {XKB_KEY_backslash, VK_OEM_5},
    {XKB_KEY_bracketright, VK_OEM_6},
    {XKB_KEY_apostrophe, VK_OEM_7},
};

// The US keyboard by XKB key codes (the Linux input codes plus 8): what a key
// whose layout types no Latin letter or digit stands for.
constexpr std::string_view kUsRows[] = {
    "1234567890-=",  // codes 10 to 21
    "qwertyuiop[]",  // 24 to 35
    "asdfghjkl;'`",  // 38 to 49
    "\\zxcvbnm,./",  // 51 to 61
};
constexpr xkb_keycode_t kUsRowStart[] = {10, 24, 38, 51};

// Code 54 falls in the last row: 54 - 51 = 3, and index 3 there is 'c'. Codes between the rows,
// such as 22 or 50, give NoSymbol.
xkb_keysym_t UsKeysym(xkb_keycode_t code) {
  for (std::size_t row = 0; row < std::size(kUsRows); ++row) {
    if (code >= kUsRowStart[row] && code < kUsRowStart[row] + kUsRows[row].size()) {
      // The keysyms of ASCII characters are their codes.
      return static_cast<xkb_keysym_t>(static_cast<unsigned char>(kUsRows[row][code - kUsRowStart[row]]));
    }
  }
  return XKB_KEY_NoSymbol;
}

// The range holds the keypad's navigation symbols (KP_Home) as well as its digits, so a key counts
// as keypad whichever of them its first level has.
bool IsKeypad(xkb_keysym_t keysym) { return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_9; }

}  // namespace

// Consecutive keysyms are shifted onto consecutive codes, both letter cases onto the capital: 'e'
// lies 4 past 'a' and gives 'E'.
std::uint8_t VirtualKeyFromKeysym(xkb_keysym_t keysym) {
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return static_cast<std::uint8_t>('A' + (keysym - XKB_KEY_a));
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return static_cast<std::uint8_t>('A' + (keysym - XKB_KEY_A));
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return static_cast<std::uint8_t>('0' + (keysym - XKB_KEY_0));
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F24) return static_cast<std::uint8_t>(VK_F1 + (keysym - XKB_KEY_F1));
  if (keysym >= XKB_KEY_KP_0 && keysym <= XKB_KEY_KP_9) {
    return static_cast<std::uint8_t>(VK_NUMPAD0 + (keysym - XKB_KEY_KP_0));
  }
  for (const auto& pair : kNamedKeys) {
    if (pair.keysym == keysym) return pair.vk;
  }
  return 0;
}

std::uint8_t VirtualKeyOf(xkb_state* state, xkb_keycode_t code) {
  // The key's own symbol, whatever Shift does to it ("1", not "!"); on the
  // keypad the one Num Lock chooses.
  xkb_keymap* keymap = xkb_state_get_keymap(state);
  const xkb_layout_index_t layout = xkb_state_key_get_layout(state, code);
  const xkb_keysym_t* syms = nullptr;
  xkb_keysym_t plain = XKB_KEY_NoSymbol;
  // Level 0 is the unshifted one. The symbols belong to the keymap and are not freed here; a key
  // without any leaves NoSymbol, which leads to the US fallback.
  if (layout != XKB_LAYOUT_INVALID && xkb_keymap_key_get_syms_by_level(keymap, code, layout, 0, &syms) > 0) {
    plain = syms[0];
  }
  if (IsKeypad(plain)) {
    // The same key may give KP_Home (VK_HOME) without Num Lock and KP_7 (VK_NUMPAD7) with it. If
    // the state yields no single symbol, the level 0 one stays.
    if (xkb_keysym_t chosen = xkb_state_key_get_one_sym(state, code); chosen != XKB_KEY_NoSymbol) plain = chosen;
  }
  if (std::uint8_t vk = VirtualKeyFromKeysym(plain); vk != 0) return vk;
  // On a French layout the key with code 10 types "&", which has no code here, so its US place
  // makes it '1'.
  return VirtualKeyFromKeysym(UsKeysym(code));
}

}  // namespace platform::wayland
