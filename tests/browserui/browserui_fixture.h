// The browse window driven as a user drives it: the started toolkit with its fonts, images and
// message windows, a temporary folder to browse, input scripted by frame, message windows and
// menus answered from queues, and a look at the dialog's state on every pass of its loop.
#pragma once

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "browser/breset.h"
#include "browser/browsedialog.h"
#include "browser/browsewnd.h"
#include "quelso2/afile.h"
#include "quelso2/qbrowsewnd.h"
#include "quelso2/qmenu.h"
#include "quelso2/qupdate.h"
#include "tests/support/temp_dir.h"
#include "tests/tkwindows/windows_fixture.h"

class BrowserUi : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    browser_reset();
    menu_answers().clear();
    menu_texts().clear();
    window_answers().clear();
    MessageResponder::texts().clear();
    // Message windows answer from the queue, and are closed (999) when it is empty, so that no
    // test waits on one.
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      MessageResponder::texts().push_back(text.str());
      if (window_answers().empty()) return 999;
      const MZINTEGER a = window_answers().front();
      window_answers().pop_front();
      return a;
    };
    QMENURESPONDERP = [](const std::string& markup, MZINTEGER& result) {
      menu_texts().push_back(markup);
      if (menu_answers().empty()) return false;
      result = menu_answers().front();
      menu_answers().pop_front();
      return true;
    };
    rec.INIT("*", root(), "");
  }
  void TearDown() override {
    QMENURESPONDERP = nullptr;
    delete rec.IMAGE1;
    rec.IMAGE1 = nullptr;
    browser_reset();
    CLEARNAMES();
    WindowTest::TearDown();
  }

  // The temporary folder inside the program, with a trailing backslash.
  MZSTRING root() const { return MZSTRING(dir.internal()); }
  MZSTRING inside(const std::string& relative) const { return MZSTRING(dir.internal() + relative); }
  void file(const std::string& relative, const std::string& bytes = "x") const { dir.write(relative, bytes); }
  void folder(const std::string& relative) const { std::filesystem::create_directories(dir.path() / relative); }
  bool exists(const std::string& relative) const { return std::filesystem::exists(dir.path() / relative); }

  static std::deque<MZINTEGER>& menu_answers() {
    static std::deque<MZINTEGER> a;
    return a;
  }
  static std::deque<MZINTEGER>& window_answers() {
    static std::deque<MZINTEGER> a;
    return a;
  }
  static void answer(MZINTEGER a) { window_answers().push_back(a); }
  static std::vector<std::string>& windows() { return MessageResponder::texts(); }
  static std::vector<std::string>& menu_texts() {
    static std::vector<std::string> t;
    return t;
  }

  // Runs the dialog: EVENTS at frame offsets from its start, EACH on every pass (with the
  // frame offset); the dialog is cancelled at LAST_FRAME if still open. Returns the passes.
  using Each = std::function<void(BrowseDialog&, long long)>;
  int run(const std::string& mode, const std::vector<std::pair<int, std::string>>& events, const Each& each = {},
          long long last_frame = 300) {
    const long long start = frames();
    std::string text;
    for (const auto& [offset, line] : events)
      text += "frame " + std::to_string(start + offset) + "\n" + line + "\n";
    if (!text.empty()) script(text);
    int passes = 0;
    BROWSEPASSHOOK = [&](BrowseDialog& d) {
      ++passes;
      const long long f = frames() - start;
      if (each) each(d, f);
      if (f >= last_frame) QEVENT = 999;
    };
    rec.DOMODAL(MZSTRING(mode));
    BROWSEPASSHOOK = nullptr;
    return passes;
  }

  // Scripted keys.
  static std::string key(int vk, int scan, bool ext = false, int ch = 0) {
    std::string s = "KeyDown vk=" + std::to_string(vk) + " scan=" + std::to_string(scan);
    if (ext) s += " ext=1";
    if (ch) s += " ch=" + std::to_string(ch) + "\nChar ch=" + std::to_string(ch);
    s += "\nKeyUp vk=" + std::to_string(vk) + " scan=" + std::to_string(scan) + (ext ? " ext=1" : "");
    return s;
  }
  static std::string down() { return key(40, 0x50, true); }
  static std::string up() { return key(38, 0x48, true); }
  static std::string home() { return key(36, 0x47, true); }
  static std::string end() { return key(35, 0x4F, true); }
  static std::string pgdn() { return key(34, 0x51, true); }
  static std::string pgup() { return key(33, 0x49, true); }
  static std::string del() { return key(46, 0x53, true); }
  static std::string enter() { return key(13, 0x1C, false, 13); }
  static std::string esc() { return key(27, 0x01, false, 27); }
  static std::string typed(char c) {
    const int vk = c >= 'a' && c <= 'z' ? c - 32 : uint8_t(c);
    return key(vk, 0x30, false, uint8_t(c));
  }
  static std::string click(int x, int y, int button = 1) {
    const std::string b = std::to_string(button);
    return "MouseMove x=" + std::to_string(x) + " y=" + std::to_string(y) + "\nMouseDown x=" + std::to_string(x) +
           " y=" + std::to_string(y) + " button=" + b + " buttons=" + b;
  }
  static std::string release(int x, int y, int button = 1) {
    return "MouseUp x=" + std::to_string(x) + " y=" + std::to_string(y) + " button=" + std::to_string(button);
  }

  // Typed text, one character a frame from FRAME on: each a key press that types it.
  static std::vector<std::pair<int, std::string>> typing(int frame, const std::string& text) {
    std::vector<std::pair<int, std::string>> out;
    for (char c : text) {
      const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      const int vk = c >= 'a' && c <= 'z' ? c - 32 : alnum ? c : 0xDC;  // 0xDC: a key the character event types
      out.push_back({frame++, key(vk, 0x30, false, uint8_t(c))});
    }
    return out;
  }
  // Alt held while LETTER is pressed and let go; Alt let go a frame after the letter.
  static std::vector<std::pair<int, std::string>> alt(int frame, char letter) {
    const std::string v = std::to_string(int(letter));
    return {{frame, "KeyDown vk=18 scan=56 sys=1"},
            {frame + 1, "KeyDown vk=" + v + " scan=0x20 sys=1"},
            {frame + 2, "KeyUp vk=" + v + " scan=0x20 sys=1"},
            {frame + 3, "KeyUp vk=18 scan=56 sys=1"}};
  }
  // A left click and its release (the release one frame later).
  static std::vector<std::pair<int, std::string>> left(int frame, int x, int y) {
    return {{frame, click(x, y)}, {frame + 1, release(x, y)}};
  }
  static std::vector<std::pair<int, std::string>> right(int frame, int x, int y) {
    return {{frame, click(x, y, 2)}, {frame + 1, release(x, y, 2)}};
  }
  // A double click: a click, then the second press as the system reports it.
  static std::vector<std::pair<int, std::string>> twice(int frame, int x, int y) {
    const std::string at = " x=" + std::to_string(x) + " y=" + std::to_string(y);
    return {{frame, click(x, y)},
            {frame + 1, release(x, y)},
            {frame + 3, "MouseDouble" + at + " button=1 buttons=1"},
            {frame + 4, release(x, y)}};
  }
  template <typename... Parts>
  static std::vector<std::pair<int, std::string>> join(const Parts&... parts) {
    std::vector<std::pair<int, std::string>> out;
    (out.insert(out.end(), parts.begin(), parts.end()), ...);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
  }

  // Where the window and its list are, from one opening in MODE (the record is left as it was).
  struct Box {
    MZINTEGER x = 0, y = 0, w = 0, h = 0;
    MYTYPEOFRECT files;
    // The middle of row R of the list.
    int row_x() const { return int(files.L + 100); }
    int row_y(int r) const { return int(files.T + 20 * r + 10); }
  };
  Box box(const std::string& mode = "load") {
    const TBROWSEWND saved = rec;
    Box b;
    run(mode, {}, [&](BrowseDialog& d, long long) {
      b.x = d.WND.WX, b.y = d.WND.WY, b.w = d.WND.WW, b.h = d.WND.WH;
      b.files = d.FILESRECT;
      QEVENT = 999;
    });
    rec = saved;
    windows().clear();
    menu_texts().clear();
    return b;
  }

  // The listing as the dialog holds it, the parent entry as "..".
  static std::vector<std::string> listing(const BrowseDialog& d) {
    std::vector<std::string> v;
    for (MZINTEGER i = 0; i < d.FILECOUNT; ++i) v.push_back(d.entry_name(i).str());
    return v;
  }

  TempDir dir;
  TBROWSEWND rec;
};
