// The SDL host's keys: what a key of SDL's becomes (part of e2e_real_host).
#include <gtest/gtest.h>

#include "platform/hosts/sdl/sdl_keys.h"

namespace {

TEST(SdlKeys, KeysWithoutALatinLetterFallBackToTheirPlace) {
  using platform::sdl::VirtualKeyFromSdl;
  // A Cyrillic layout's key in the place of Q.
  EXPECT_EQ(VirtualKeyFromSdl(0x0439, SDL_SCANCODE_Q), 'Q');
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_KP_5, SDL_SCANCODE_KP_5), 0x65);
  EXPECT_EQ(VirtualKeyFromSdl(SDLK_RCTRL, SDL_SCANCODE_RCTRL), 0x11);
}

}  // namespace
