#include "platform/hosts/sdl/x11_keys.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>

#include <iterator>
#include <string_view>

#include "platform/hosts/sdl/vk_codes.h"

namespace platform::sdl {

namespace {

struct KeyPair {
  KeySym keysym;
  std::uint8_t vk;
};

constexpr KeyPair kNamedKeys[] = {
    {XK_BackSpace, kVkBack},      {XK_Tab, kVkTab},           {XK_ISO_Left_Tab, kVkTab},
    {XK_Return, kVkReturn},       {XK_KP_Enter, kVkReturn},   {XK_Shift_L, kVkShift},
    {XK_Shift_R, kVkShift},       {XK_Control_L, kVkControl}, {XK_Control_R, kVkControl},
    {XK_Alt_L, kVkMenu},          {XK_Alt_R, kVkMenu},        {XK_Meta_L, kVkMenu},
    {XK_Meta_R, kVkMenu},         {XK_ISO_Level3_Shift, kVkMenu}, {XK_Pause, kVkPause},
    {XK_Caps_Lock, kVkCapital},   {XK_Escape, kVkEscape},     {XK_space, kVkSpace},
    {XK_Prior, kVkPrior},         {XK_Next, kVkNext},         {XK_End, kVkEnd},
    {XK_Home, kVkHome},           {XK_Left, kVkLeft},         {XK_Up, kVkUp},
    {XK_Right, kVkRight},         {XK_Down, kVkDown},         {XK_Print, kVkSnapshot},
    {XK_Insert, kVkInsert},       {XK_Delete, kVkDelete},     {XK_Super_L, kVkLWin},
    {XK_Super_R, kVkRWin},           {XK_Menu, kVkApps},            {XK_KP_Multiply, kVkMultiply},
    {XK_KP_Add, kVkAdd},          {XK_KP_Subtract, kVkSubtract}, {XK_KP_Decimal, kVkDecimal},
    {XK_KP_Divide, kVkDivide},    {XK_Num_Lock, kVkNumLock},  {XK_Scroll_Lock, kVkScroll},
    // The keypad without Num Lock: the keys it stands for.
    {XK_KP_Prior, kVkPrior},      {XK_KP_Next, kVkNext},      {XK_KP_End, kVkEnd},
    {XK_KP_Home, kVkHome},        {XK_KP_Left, kVkLeft},      {XK_KP_Up, kVkUp},
    {XK_KP_Right, kVkRight},      {XK_KP_Down, kVkDown},      {XK_KP_Insert, kVkInsert},
    {XK_KP_Delete, kVkDelete},    {XK_KP_Begin, kVkClear},
    // The punctuation keys of a US keyboard, by the character they type there.
    {XK_semicolon, kVkSemicolon},     {XK_equal, kVkEquals},    {XK_comma, kVkComma},
    {XK_minus, kVkMinus},     {XK_period, kVkPeriod}, {XK_slash, kVkSlash},
    {XK_grave, kVkGrave},         {XK_bracketleft, kVkLeftBracket}, {XK_backslash, kVkBackslash},
    {XK_bracketright, kVkRightBracket},  {XK_apostrophe, kVkQuote},
};

// The US keyboard's keys by their X key codes (the Linux input codes plus 8,
// as every current X server numbers them): what a key whose layout types no
// Latin letter or digit stands for.
constexpr const char kUsRows[][14] = {
    "1234567890-=",   // codes 10 to 21
    "QWERTYUIOP[]",   // 24 to 35
    "ASDFGHJKL;'`",   // 38 to 49
    "\\ZXCVBNM,./",   // 51 to 61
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
  if (keysym >= XK_F1 && keysym <= XK_F24) return static_cast<std::uint8_t>(kVkF1 + (keysym - XK_F1));
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return static_cast<std::uint8_t>(kVkNumpad0 + (keysym - XK_KP_0));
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

}  // namespace platform::sdl
