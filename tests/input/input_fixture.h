// A windowed shell on the null backend, driven by input scripts one toolkit frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "tests/support/shell_units.h"
#include "tests/support/null_backend.h"

class ShellInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    prepare_shell("Brellies");
    DONT_CLOSE = true;
    WINSHELL_ACCESS_WINDOW(640, 480);
    ASSERT_NE(WINSHELLHANDLE, 0);
  }

  void TearDown() override {
    reset_shell_units();
    platform::null::reset();
  }

  void script(const std::string& text) {
    std::string error;
    ASSERT_TRUE(platform::null::load_script_text(text, &error)) << error;
  }

  // One toolkit frame: pump with the latch request, then present (which lets
  // the script's next frame arrive).
  void frame() {
    WINSHELL_CLEARQKEYS2();
    KEYSPROCESSED = true;
    WINSHELL_PROCESS();
    static const uint32_t pixel = 0;
    platform::present(&pixel, 1, 1, 4);
  }

  // Every code waiting in the keyboard buffer, read out.
  static std::vector<TKEY> buffered() {
    std::vector<TKEY> out;
    TKEYBD_BUFFERED* kb = KEYBOARD();
    kb->KEYREADIDLE = nullptr;  // read what is there, pump nothing
    while (kb->KEYWAITING()) out.push_back(kb->KEYREAD());
    kb->KEYREADIDLE = WINSHELL_PROCESS;
    return out;
  }
};
