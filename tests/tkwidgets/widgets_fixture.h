// Widgets on the null backend: the toolkit started on a 640 x 480 window, its fonts and built-in
// images loaded from the generated data tree, level 0 current, and input scripts by frame offset.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcolour.h"
#include "quelso2/qfonts.h"
#include "quelso2/qsprites.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "tests/tkframe/frame_fixture.h"

class WidgetTest : public ToolkitFrame {
 protected:
  void SetUp() override {
    ToolkitFrame::SetUp();
    MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
    runtime_error_log().clear();
  }
  // Fonts and built-in images, for tests that draw captions and icons.
  void load_resources() {
    LOADFONTS();
    ASSERT_EQ(LOADIMAGES(), 0);
  }
  // Events at frame offsets from now: {1, "MouseDown x=5 y=5 button=1 buttons=1"}.
  void script_in(const std::vector<std::pair<int, std::string>>& events) {
    std::string text;
    for (const auto& [offset, line] : events)
      text += "frame " + std::to_string(frames() + offset) + "\n" + line + "\n";
    script(text);
  }
  // Runs modal-loop steps as a loop does, until the step reports an event or a request, or
  // the step count is used up; returns the event.
  static MZINTEGER run_steps(int steps) {
    for (int i = 0; i < steps; ++i) {
      QMPT = 0;
      UPDATEQUELSO();
      if (QEVENT != 0 || QREBOOT != 0) return QEVENT;
    }
    return 0;
  }
  static std::vector<int> channels(MZINTEGER x, MZINTEGER y) {
    const uint32_t p = VIDEO123->GETPIXEL(x, y);
    return {red_of(p), green_of(p), blue_of(p)};
  }
  static uint32_t rgb(int r, int g, int b) { return VIDEO123->RGB(uint8_t(r), uint8_t(g), uint8_t(b)); }
  static std::vector<std::string>& errors() { return runtime_error_log(); }
};
