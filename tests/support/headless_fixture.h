// A fresh layer on a fresh in-process headless host for every test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/hosts/headless/headless_host.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override { UseHost({}); }
  void TearDown() override { platform::testing::ResetLayer(); }

  void UseHost(platform::HeadlessOptions options) {
    auto owned = std::make_unique<platform::HeadlessHost>(std::move(options), nullptr);
    host = owned.get();
    platform::SetHost(std::move(owned));
    platform::testing::ResetLayer();
    AddScriptCommands();
  }

  // The test's own script commands, added again after each reset of the layer.
  virtual void AddScriptCommands() {}

  // Runs the message loop until WM_QUIT, or until the fed script has run
  // out (the host then ends the program with 3). The WM_QUIT's wParam.
  int RunLoop() {
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0) != 0) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    return msg.wParam;
  }

  // Dispatches what is queued now (input the host already has included),
  // without letting the script run.
  void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE) != 0) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(msg.wParam);
        return;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  platform::HeadlessHost* host = nullptr;
};
