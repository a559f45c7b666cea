// The front end's screens on the null backend: the started game toolkit over the data tree,
// message windows answered (with typed texts), lists answered, and input scripted by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "brellies/files/bconfig.h"
#include "brellies/files/bplayer.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "quelso2/qupdate.h"
#include "platform/null/null_controls.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qrecover.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qsaveimg.h"
#include "quelso2/qstrlist.h"
#include "tests/gameprogram/program_fixture.h"

namespace frontend {

namespace fs = std::filesystem;

// One message window as it was answered.
struct Shown {
  std::string text;
  bool masked[3];  // WPASSWORD[1], WPASSWORD[2] while it was open
  std::string edit1, edit2;  // the slots' texts when it opened
};

// One drop-down list as it was answered.
struct Listed {
  std::vector<std::string> rows;
  MZINTEGER location, menubutton, x1, y1, x2, y2, z, width;
};

// Answers for message windows: a button number, with the texts "typed" into the edit slots.
struct Answer {
  MZINTEGER button;
  std::vector<std::string> edits;
};

class FrontEnd : public gameprogram::GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    start_toolkit();
    NORESIZEWINDOW = true;  // as the start-up has it
    TOGGLEFULLSCREENP = TOGGLEFULLSCREENPROC;
    SETSCREENMODE2P = SETSCREENMODE2;
    link_titles();
    install_toolkit_windows();
    me() = this;
    MESSAGERESPONDERP = [](const MZSTRING& text) -> MZINTEGER {
      FrontEnd& f = *me();
      if (f.on_window) f.on_window();
      f.shown.push_back({text.str(), {false, WPASSWORD[1], WPASSWORD[2]}, WEDIT[1].str(), WEDIT[2].str()});
      shot(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-window-" +
           std::to_string(f.shown.size()));
      if (f.answers.empty()) return 999;  // nothing scripted: the window is closed
      Answer a = f.answers.front();
      f.answers.pop_front();
      for (size_t i = 0; i < a.edits.size(); ++i) WEDIT[i + 1] = a.edits[i];
      return a.button;
    };
    QLISTBOXRESPONDERP = [](TSTRLIST* list, MZINTEGER total, MZINTEGER& result) -> bool {
      FrontEnd& f = *me();
      Listed l{{}, LISTBOXLOCATION, MENUBUTTON, MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2,
               MENUBUTTONZ, QMENUFORCEWIDTH};
      for (MZINTEGER i = 1; i <= total; ++i) l.rows.push_back(list->GETSTR(i).str());
      f.lists.push_back(l);
      result = f.choices.empty() ? 0 : f.choices.front();
      if (!f.choices.empty()) f.choices.pop_front();
      return true;
    };
  }
  void TearDown() override {
    MESSAGERESPONDERP = nullptr;
    QLISTBOXRESPONDERP = nullptr;
    me() = nullptr;
    GameProgram::TearDown();
  }

  // The two title pictures of the generated data tree.
  void link_titles() {
    const fs::path built = fs::path(BRELLIES_BINARY_DIR) / "data" / "Brellies";
    for (const char* name : {"brelltitle2.qtg", "title1.bmq"}) {
      std::error_code ec;
      fs::create_symlink(built / name, host("data/Brellies") / name, ec);
    }
  }

  // Input by frame, counted from the frames presented when the script is loaded.
  class Script {
   public:
    Script& click(int frame, int x, int y) {
      const std::string at = " x=" + std::to_string(x) + " y=" + std::to_string(y);
      add(frame, "MouseMove" + at);
      add(frame, "MouseDown" + at + " button=1 buttons=1");
      add(frame + 2, "MouseUp" + at + " button=1");
      return *this;
    }
    Script& key(int frame, int vk, int scan) {
      add(frame, "KeyDown vk=" + std::to_string(vk) + " scan=" + std::to_string(scan));
      add(frame + 2, "KeyUp vk=" + std::to_string(vk) + " scan=" + std::to_string(scan));
      return *this;
    }
    Script& esc(int frame) { return key(frame, 27, 1); }
    Script& f4(int frame) { return key(frame, 0x73, 0x3E); }
    Script& add(int frame, const std::string& line) {
      lines_[frame] += line + "\n";
      return *this;
    }
    void load() const {
      const long long base = platform::null::frame_count();
      std::string text;
      for (const auto& [frame, events] : lines_) text += "frame " + std::to_string(base + frame) + "\n" + events;
      std::string error;
      EXPECT_TRUE(platform::null::load_script_text(text, &error)) << error;
    }

   private:
    std::map<int, std::string> lines_;
  };

  // A stored player file under the players folder.
  void store_player(const std::string& name, const std::string& password) {
    PLAYERNAME = name;
    PLAYERNAME2 = password;
    PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
    PLAYERFILENAME = name + ".qpla";
    SCORE2 = NEW_ENTRY_LEVEL;  // as a new game saves it
    ASSERT_EQ(SAVEPLAYER(), 0);
  }

  std::string file_bytes(const std::string& rel) const {
    std::ifstream in(host(rel), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }

  // The player the settings file names (after its seven settings), empty without a file.
  std::string settings_player() const {
    const std::string b = file_bytes("data/Brellies/acfg.cfg");
    if (b.size() < 32) return "";
    const size_t n = size_t(uint8_t(b[28])) << 24 | size_t(uint8_t(b[29])) << 16 | size_t(uint8_t(b[30])) << 8 |
                     size_t(uint8_t(b[31]));
    return b.substr(32, n);
  }

  // The headings of the windows shown, in order.
  std::vector<std::string> headings() const {
    std::vector<std::string> h;
    for (const Shown& s : shown) {
      const size_t end = s.text.find("/n");
      h.push_back(s.text.substr(2, end == std::string::npos ? std::string::npos : end - 2));
    }
    return h;
  }

  // Writes the back buffer as DIR/NAME.bmp when BRELLIES_FRONTEND_SHOTS names a folder.
  static void shot(const std::string& name) {
    const char* dir = std::getenv("BRELLIES_FRONTEND_SHOTS");
    if (!dir || !VIDEO123) return;
    fs::create_directories(dir);
    const std::string path = (fs::path(dir) / (name + ".bmp")).string();
    MYSAVEBMP(MZSTRING(platform::from_host_path(path)), VIDEO123);
  }

  // Binary fields as the game's files hold them.
  static std::string be32(int32_t v) {
    std::string b;
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(char(uint32_t(v) >> shift));
    return b;
  }
  static std::string str_field(const std::string& s) { return be32(int32_t(s.size())) + s; }
  // A 64-bit score as its four 16-bit parts, lowest first.
  static std::string score_field(int64_t v) {
    std::string b;
    for (int i = 0; i < 4; ++i) b += be32(int32_t((uint64_t(v) >> (16 * i)) & 0xFFFF));
    return b;
  }

  // Writes the last presented frame as DIR/NAME.bmp when BRELLIES_FRONTEND_SHOTS names a folder.
  static void capture(const std::string& name) {
    const char* dir = std::getenv("BRELLIES_FRONTEND_SHOTS");
    if (!dir) return;
    fs::create_directories(dir);
    platform::null::write_last_frame_bmp((fs::path(dir) / (name + ".bmp")).string());
  }

  // The same for the frame BACK frames before the last one kept (keep_frames on).
  static void capture_kept(const std::string& name, size_t back) {
    const char* dir = std::getenv("BRELLIES_FRONTEND_SHOTS");
    const auto& frames = platform::null::kept_frames();
    if (!dir || frames.size() <= back) return;
    const std::vector<uint32_t>& f = frames[frames.size() - 1 - back];
    TIMAGE image(640, 480);
    for (int y = 0; y < 480 && f.size() >= 640u * 480u; ++y)
      for (int x = 0; x < 640; ++x) {
        const uint32_t p = f[size_t(y) * 640 + size_t(x)];
        image.PUTPIXEL(x, y, image.RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)));
      }
    fs::create_directories(dir);
    MYSAVEBMP(MZSTRING(platform::from_host_path((fs::path(dir) / (name + ".bmp")).string())), &image);
  }

  // An image as DIR/NAME.bmp when BRELLIES_FRONTEND_SHOTS names a folder.
  static void capture_image(const std::string& name, TIMAGE* image) {
    const char* dir = std::getenv("BRELLIES_FRONTEND_SHOTS");
    if (!dir || !image) return;
    fs::create_directories(dir);
    MYSAVEBMP(MZSTRING(platform::from_host_path((fs::path(dir) / (name + ".bmp")).string())), image);
  }

  std::function<void()> on_window;  // called as each message window opens
  std::deque<Answer> answers;
  std::deque<MZINTEGER> choices;
  std::vector<Shown> shown;
  std::vector<Listed> lists;

 private:
  static FrontEnd*& me() {
    static FrontEnd* f = nullptr;
    return f;
  }
};

}  // namespace frontend
