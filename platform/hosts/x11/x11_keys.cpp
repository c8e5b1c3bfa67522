#include "platform/hosts/x11/x11_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <iterator>
#include <string_view>

#include "platform/base/virtual_keys.h"

namespace platform::x11 {

namespace {

struct KeyPair {
  KeySym keysym;
  std::uint8_t vk;
};

constexpr KeyPair kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},
    {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},
    {XK_Print, VK_SNAPSHOT},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    // The keypad without Num Lock: the keys it stands for.
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_End, VK_END},
    {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_KP_Begin, VK_CLEAR},
    // The punctuation keys of a US keyboard, by the character they type there.
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

// The US keyboard's keys by their X key codes (the Linux input codes plus 8,
// as every current X server numbers them): what a key whose layout types no
// Latin letter or digit stands for.
constexpr const char kUsRows[][14] = {
    "1234567890-=",  // codes 10 to 21
    "QWERTYUIOP[]",  // 24 to 35
    "ASDFGHJKL;'`",  // 38 to 49
    "\\ZXCVBNM,./",  // 51 to 61
};
constexpr unsigned kUsRowStart[] = {10, 24, 38, 51};

KeySym UsKeysym(unsigned keycode) {
  for (std::size_t row = 0; row < std::size(kUsRows); ++row) {
    std::string_view keys = kUsRows[row];
    if (keycode >= kUsRowStart[row] && keycode < kUsRowStart[row] + keys.size()) {
      char c = keys[keycode - kUsRowStart[row]];
      return c >= 'A' && c <= 'Z' ? static_cast<KeySym>(c - 'A' + XK_a) : static_cast<KeySym>(c);
    }
  }
  return NoSymbol;
}

bool IsKeypad(KeySym keysym) { return keysym >= XK_KP_Space && keysym <= XK_KP_9; }

}  // namespace

std::uint8_t VirtualKeyFromKeysym(KeySym keysym) {
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<std::uint8_t>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<std::uint8_t>('A' + (keysym - XK_A));
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<std::uint8_t>('0' + (keysym - XK_0));
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::uint8_t>(VK_F1 + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<std::uint8_t>(VK_NUMPAD0 + (keysym - XK_KP_0));
  for (const auto& pair : kNamedKeys) {
    if (pair.keysym == keysym) return pair.vk;
  }
  return 0;
}

std::uint8_t VirtualKeyFromX11(XKeyEvent& event) {
  // The key's own symbol, whatever Shift does to it ("1", not "!"); on the
  // keypad the one Num Lock chooses.
  KeySym plain = XLookupKeysym(&event, 0);
  if (IsKeypad(plain)) {
    KeySym chosen = NoSymbol;
    XLookupString(&event, nullptr, 0, &chosen, nullptr);
    if (chosen != NoSymbol) plain = chosen;
  }
  if (std::uint8_t vk = VirtualKeyFromKeysym(plain); vk != 0) return vk;
  return VirtualKeyFromKeysym(UsKeysym(event.keycode));
}

}  // namespace platform::x11
