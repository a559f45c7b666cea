// The toolkit started headless with the fixed-width raw font for menus and lists, and input
// scripts timed from the present frame on.
#pragma once

#include <string>

#include "quelso2/qmenu.h"
#include "quelso2/qstrlist.h"
#include "tests/support/script_rebase.h"
#include "tests/tkedit/edit_fixture.h"

class MenuToolkit : public EditToolkit {
 protected:
  void SetUp() override {
    EditToolkit::SetUp();
    MENUFONT = 0;
    LISTBOXFONT = 0;
  }
  // Loads a script whose "frame N" lines count from the frames presented so far; a close
  // request 300 frames on ends any loop the script leaves open.
  void script_from_now(const std::string& text) {
    const long long base = frames();
    std::string out = rebase_script(text, base);
    out += "frame " + std::to_string(base + 300) + "\nClose\n";
    script(out);
  }
  // A key pressed at frame N and released at N + 1.
  static std::string key(int n, int vk, int scan = 0, int ext = 0) {
    const std::string k = " vk=" + std::to_string(vk) + " scan=" + std::to_string(scan) + " ext=" + std::to_string(ext);
    return "frame " + std::to_string(n) + "\nKeyDown" + k + "\nframe " + std::to_string(n + 1) + "\nKeyUp" + k + "\n";
  }
};
