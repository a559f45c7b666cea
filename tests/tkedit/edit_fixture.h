// The toolkit started headless with a fixed-width raw font for edit fields, and helpers to read
// what message windows, beeps and runtime errors a call produced.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8keybd.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "quelso2/qscroll.h"
#include <cstdint>
#include "mz8suite/mz8color.h"
#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qwindow.h"
#include "tests/tkframe/frame_fixture.h"

class EditToolkit : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    // 8 x 16 cells: every character is 8 pixels wide.
    delete RAWFONT1;  // the start-up's own raw font gives way
    RAWFONT1 = TFONT_BITMAP::SYSTEMFONT();
    EDITFONT = 0;
    message_window_log().clear();
    runtime_error_log().clear();
    beeps_before = platform::null::beep_count();
  }

  int beeps() const { return platform::null::beep_count() - beeps_before; }
  static std::vector<std::string>& messages() { return message_window_log(); }
  static std::vector<std::string>& errors() { return runtime_error_log(); }

  // Typed keys in the keyboard buffer: characters, and extended keys as 0 and a scan code.
  static void type(const std::string& keys) {
    for (char c : keys) KEYBOARD()->KEYPLACE(TKEY(static_cast<unsigned char>(c)));
  }
  static void type_extended(int scan) {
    KEYBOARD()->KEYPLACE(0);
    KEYBOARD()->KEYPLACE(TKEY(scan));
  }

  int beeps_before = 0;
};
