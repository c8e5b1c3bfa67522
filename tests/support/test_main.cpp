// The test programs' main: the layer started as the program starts it, and a
// test that installs no host of its own runs on a fresh headless host, as
// the layer's functions need one.
#include <gtest/gtest.h>

#include "platform/hosts/headless/headless_host.h"
#include "platform/start/start_layer.h"

int main(int argc, char** argv) {
  platform::SetFallbackHost(&platform::CreateHeadlessHost);
  platform::StartLayer();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
