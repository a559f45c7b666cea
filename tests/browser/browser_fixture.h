// The browser tests' set-up: a toolkit on the null backend with an open screen and its named
// colours, the program folder in a temporary folder, and helpers that write a file there and read
// it back through the design reader.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "browser/breset.h"
#include "browser/designfile.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qreset.h"
#include "tests/browser/design_writer.h"
#include "tests/tkres/tkres_fixture.h"

class BrowserTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    browser_reset();
    open_screen();
    QRED = VIDEO123->RGB(255, 0, 0);
    QBLUE = VIDEO123->RGB(0, 0, 255);
    QWHITE = VIDEO123->RGB(255, 255, 255);
    DESKTOPCOLOR = VIDEO123->RGB(230, 230, 220);
    runtime_error_log().clear();
    message_window_log().clear();
  }
  void TearDown() override {
    browser_reset();
    ToolkitTest::TearDown();
  }

  // The file's full name inside the program.
  MZSTRING internal(const std::string& name) const { return MZSTRING(home_.internal() + name); }

  struct Read {
    MZINTEGER code = 0;
    std::unique_ptr<TIMAGE> image;
    MZINTEGER TW = -1, TH = -1;
    DesignHead head;
  };
  // Writes the bytes as NAME and reads them as a file of the type key.
  Read read_as(const std::string& key, const std::string& name, const Bytes& bytes) {
    write(name, bytes);
    Read r;
    TIMAGE* img = nullptr;
    r.code = read_design_file(internal(name), MZSTRING(key), MZSTRING(name), img, r.TW, r.TH, r.head);
    r.image.reset(img);
    return r;
  }

  static std::array<int, 3> rgb_at(TIMAGE* img, MZINTEGER x, MZINTEGER y) {
    const uint32_t p = img->GETPIXEL(x, y);
    return {red_of(p), green_of(p), blue_of(p)};
  }
};
