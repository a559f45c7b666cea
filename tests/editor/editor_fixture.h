// The level editor on the null backend: the toolkit started on the data tree, a fixture level,
// scripted input counted from now, and scripted answers to message windows, menus and lists.
#pragma once

#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "brellies/editor/beditor.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/files/blevelfile.h"
#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/reg.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qstrlist.h"
#include "tests/gameprogram/program_fixture.h"
#include "tests/support/message_responder.h"
#include "tests/support/script_rebase.h"

namespace editortest {

// Answers for menus and list boxes, in order; what each was shown.
struct DropdownAnswers {
  std::deque<MZINTEGER> menu, list;
  std::vector<std::string> menus;
  std::vector<std::vector<std::string>> lists;
  std::vector<MZINTEGER> list_locations;  // the row each list was to open on
};
inline DropdownAnswers& dropdowns() {
  static DropdownAnswers d;
  return d;
}

class Editor : public gameprogram::GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    install_toolkit_windows();
    responder_.plug();
    // A window a test did not expect takes button 2 (Don't Save, Cancel, No) rather than
    // waiting for input that never comes; asked() shows it.
    responder_.when_empty(2);
    dropdowns() = DropdownAnswers();
    QMENURESPONDERP = [](const std::string& markup, MZINTEGER& result) {
      dropdowns().menus.push_back(markup);
      if (dropdowns().menu.empty()) return false;
      result = dropdowns().menu.front();
      dropdowns().menu.pop_front();
      return true;
    };
    QLISTBOXRESPONDERP = [](TSTRLIST* list, MZINTEGER total, MZINTEGER& result) {
      std::vector<std::string> rows;
      for (MZINTEGER i = 1; i <= total; ++i) rows.push_back(list->GETSTR(i).str());
      dropdowns().lists.push_back(rows);
      dropdowns().list_locations.push_back(LISTBOXLOCATION);
      if (dropdowns().list.empty()) return false;
      result = dropdowns().list.front();
      dropdowns().list.pop_front();
      return true;
    };
    for (int x = 0; x < 16; ++x) SPOT[x][2] = 1001 + x % 12;
    write_grid("data/Brellies/levels/fixture.qlev");
    SPOT = TLEVELLAYER();
    PROGRAMNAME = "Brellies";
    MAPPATH = MAINDIR + "data\\Brellies\\levels\\";
    MAPFILENAME = "fixture.qlev";
  }
  void TearDown() override {
    QMENURESPONDERP = nullptr;
    QLISTBOXRESPONDERP = nullptr;
    GameProgram::TearDown();
  }

  // Loads SCRIPT with its "frame N" lines counted from the frames presented so far; a close
  // request at frame 400 ends any loop the script leaves open (answering what it asks with
  // Don't Save).
  void script(const std::string& text) {
    const long long base = platform::null::frame_count();
    std::string out = rebase_script(text, base);
    for (int k = 0; k < 4; ++k) out += "frame " + std::to_string(base + 400 + 10 * k) + "\nClose\n";
    std::string error;
    ASSERT_TRUE(platform::null::load_script_text(out, &error)) << error;
  }
  // A press of BUTTON (1 left, 2 right) at (X, Y) in frame N, released in frame N + 1.
  static std::string click(int n, int x, int y, int button = 1) {
    const std::string at = " x=" + std::to_string(x) + " y=" + std::to_string(y);
    return "frame " + std::to_string(n) + "\nMouseMove" + at + "\nMouseDown" + at + " button=" + std::to_string(button) +
           " buttons=" + std::to_string(button) + "\nframe " + std::to_string(n + 1) + "\nMouseUp" + at +
           " button=" + std::to_string(button) + "\n";
  }
  static std::string move(int n, int x, int y) {
    return "frame " + std::to_string(n) + "\nMouseMove x=" + std::to_string(x) + " y=" + std::to_string(y) + "\n";
  }
  // Key VK (with the character CH it types) down in frame N and up in frame N + UP.
  static std::string key(int n, int vk, int ch = 0, int up = 1) {
    const std::string k = " vk=" + std::to_string(vk);
    std::string s = "frame " + std::to_string(n) + "\nKeyDown" + k + (ch ? " ch=" + std::to_string(ch) : "") + "\n";
    if (ch) s += "Char ch=" + std::to_string(ch) + "\n";
    return s + "frame " + std::to_string(n + up) + "\nKeyUp" + k + "\n";
  }
  static std::string esc(int n) { return key(n, 27, 27); }
  // Ctrl held from frame N to N + HOLD with LETTER pressed at N + 1 and held as long.
  static std::string ctrl(int n, char letter, int hold = 2) {
    return "frame " + std::to_string(n) + "\nKeyDown vk=17\n" + key(n + 1, letter, 0, hold) + "frame " +
           std::to_string(n + 2 + hold) + "\nKeyUp vk=17\n";
  }

  // The grid as it stands now written to REL as a level file, the sea behind; the grid is kept.
  void write_grid(const std::string& rel) const {
    std::string b(1, '\0');
    auto be32 = [&b](int32_t v) {
      for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
    };
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 16; ++x)
        for (const TLEVELLAYER* layer : {&SPOT, &SPOT2, &SPOT3, &SPOT4}) be32((*layer)[x][y]);
    for (const std::string& s : {std::string("sea.jpg"), MAINDIR.str() + "data\\Brellies\\images\\"}) {
      be32(int32_t(s.size()));
      b += s;
    }
    home_.write(rel, b);
  }
  // The bytes of a level file under the program folder.
  std::string file_bytes(const std::string& rel) const {
    std::ifstream in(host(rel), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Layer value LAYER (0 to 3) of cell (X, Y) as a level file stores it.
  static int32_t stored(const std::string& bytes, int x, int y, int layer) {
    const size_t at = 1 + (size_t(y) * 16 + size_t(x)) * 16 + size_t(layer) * 4;
    if (bytes.size() < at + 4) return -1;
    return int32_t(uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                   uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3])));
  }
  // The message windows asked so far that start with HEADING.
  static int asked(const std::string& heading) {
    int n = 0;
    for (const std::string& t : MessageResponder::texts()) n += t.rfind(heading, 0) == 0;
    return n;
  }

  MessageResponder responder_;
};

}  // namespace editortest
