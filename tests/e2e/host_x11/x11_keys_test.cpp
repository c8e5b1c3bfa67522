// The X11 host's keys: what a keysym becomes (part of e2e_real_host).
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "platform/hosts/x11/x11_keys.h"

#include <X11/keysym.h>

namespace {

// Walks a table of keysyms and the codes VirtualKeyFromKeysym must give: both cases of a letter
// share one code, keypad 5 and keypad Home differ, and é and € expect 0.
TEST(X11Keys, KeysymsBecomeVirtualKeys) {
  const std::pair<KeySym, std::uint8_t> cases[] = {
      {XK_a, 'A'},
      {XK_A, 'A'},
      {XK_7, '7'},
      {XK_F12, 0x7B},
      {XK_KP_5, 0x65},
      {XK_KP_Home, 0x24},
      {XK_ISO_Left_Tab, 0x09},
      {XK_Control_R, 0x11},
      {XK_ISO_Level3_Shift, 0x12},
      {XK_bracketleft, 0xDB},
      {XK_eacute, 0},
      {XK_EuroSign, 0},
  };
  for (const auto& [keysym, vk] : cases) EXPECT_EQ(platform::x11::VirtualKeyFromKeysym(keysym), vk) << keysym;
}

}  // namespace
