// The Wayland host's keys: what a key of a keymap becomes (part of
// e2e_real_host), with keymaps compiled by xkbcommon from their names, as a
// compositor sends them.
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

#include "platform/base/virtual_keys.h"
#include "platform/hosts/wayland/wayland_keys.h"

namespace {

// XKB key codes: the Linux input codes plus 8.
constexpr xkb_keycode_t kKeyA = 30 + 8;
constexpr xkb_keycode_t kKeyY = 21 + 8;
constexpr xkb_keycode_t kKey1 = 2 + 8;
constexpr xkb_keycode_t kKeypad7 = 71 + 8;
constexpr xkb_keycode_t kKeyComma = 51 + 8;

struct Keyboard {
  std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{xkb_context_new(XKB_CONTEXT_NO_FLAGS),
                                                                     &xkb_context_unref};
  std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, &xkb_keymap_unref};
  std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, &xkb_state_unref};

  explicit Keyboard(const char* layout) {
    const xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    keymap.reset(xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (keymap) state.reset(xkb_state_new(keymap.get()));
  }
  // The modifier of that name held (latched in the way a compositor reports it).
  void Lock(const char* modifier) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), modifier);
    xkb_state_update_mask(state.get(), 0, 0, 1u << index, 0, 0, 0);
  }
  void Hold(const char* modifier) {
    const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), modifier);
    xkb_state_update_mask(state.get(), 1u << index, 0, 0, 0, 0, 0);
  }
};

TEST(WaylandKeys, KeysFollowTheLayoutAndFallBackToTheirUsPlace) {
  struct Case {
    const char* layout;
    xkb_keycode_t key;
    std::uint8_t vk;
  } cases[] = {
      {"us", kKeyA, 'A'}, {"de", kKeyY, 'Z'},  // QWERTZ: the key that types z
      {"ru", kKeyA, 'A'},                      // types a Cyrillic letter: its place on a US keyboard
      {"us", kKey1, '1'}, {"us", kKeyComma, VK_OEM_COMMA},
  };
  for (const auto& c : cases) {
    Keyboard keyboard(c.layout);
    ASSERT_NE(keyboard.state, nullptr) << c.layout;
    EXPECT_EQ(platform::wayland::VirtualKeyOf(keyboard.state.get(), c.key), c.vk) << c.layout << " " << c.key;
  }
}

TEST(WaylandKeys, ShiftLeavesTheKeyAndNumLockChoosesTheKeypads) {
  Keyboard keyboard("us");
  ASSERT_NE(keyboard.state, nullptr);
  xkb_state* state = keyboard.state.get();
  EXPECT_EQ(platform::wayland::VirtualKeyOf(state, kKeypad7), VK_HOME);
  keyboard.Lock(XKB_MOD_NAME_NUM);
  EXPECT_EQ(platform::wayland::VirtualKeyOf(state, kKeypad7), VK_NUMPAD0 + 7);
  keyboard.Hold(XKB_MOD_NAME_SHIFT);
  EXPECT_EQ(platform::wayland::VirtualKeyOf(state, kKey1), '1');  // "!" with Shift, still the key 1
}

}  // namespace
