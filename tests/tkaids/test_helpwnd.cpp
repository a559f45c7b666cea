// The help window: the quick help's box and buttons, its check box and images, closing by a
// click outside (which the screen beneath receives) and by requests, a sample script page,
// a missing script; and the tutorial steps.
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qframe.h"
#include "quelso2/qhelpwnd.h"
#include "quelso2/qimgload.h"
#include "quelso2/qshell.h"
#include "quelso2/qwindow.h"
#include "tests/support/failing_font.h"
#include "tests/support/temp_dir.h"
#include "tests/tkaids/aids_fixture.h"

namespace {

class HelpWindow : public AidsTest {
 protected:
  void SetUp() override {
    AidsTest::SetUp();
    draw_pattern();
  }
  using Events = std::vector<std::pair<int, std::string>>;
  // A press at (x, y) `at` frames from now, released two frames later.
  static Events click(int at, int x, int y) {
    const std::string p = "x=" + std::to_string(x) + " y=" + std::to_string(y);
    return {{at, "MouseMove " + p}, {at, "MouseDown " + p + " button=1 buttons=1"}, {at + 2, "MouseUp " + p + " button=1"}};
  }
  // Esc (the cross's key) pressed `at` frames from now and released two frames later.
  static Events esc(int at) { return {{at, "KeyDown vk=27 scan=0x01 ch=27"}, {at + 2, "KeyUp vk=27 scan=0x01"}}; }
  // One script of all the events (a script replaces the one before).
  void play(std::initializer_list<Events> parts) {
    Events all;
    for (const Events& p : parts) all.insert(all.end(), p.begin(), p.end());
    script_in(all);
  }
  static std::vector<int> rgb(int x, int y) { return frame_rgb(x, y); }
  // How many pixels of img pasted at (x, y) a kept frame shows.
  static int matching(const std::vector<uint32_t>& frame, TIMAGE* img, int x, int y) {
    int n = 0;
    for (int j = 0; j < img->MYHEIGHT; ++j)
      for (int i = 0; i < img->MYWIDTH; ++i)
        n += (frame[size_t(y + j) * 640 + size_t(x + i)] & 0xFFFFFF) == (img->GETPIXEL(i, j) & 0xFFFFFF);
    return n;
  }
};

}  // namespace

TEST_F(HelpWindow, QuickHelpBoxButtonsAndWhatItPutsBack) {
  const auto screen = snapshot();
  HELPFILE = "https://brellies.example.org/help.html";
  play({click(8, 360, 350), esc(14)});  // Help Topics at (300, 340), 120 x 20; Esc the cross's key
  HELPTIPCURRENT();
  EXPECT_EQ(platform::null::opened_targets(), std::vector<std::string>({"https://brellies.example.org/help.html"}));
  // The last frame shows the box (100, 120)-(539, 379), its heading band and body.
  EXPECT_EQ(rgb(103, 200), std::vector<int>({200, 185, 162}));
  EXPECT_EQ(rgb(108, 128), std::vector<int>({210, 175, 130}));
  EXPECT_EQ(rgb(300, 260), std::vector<int>({200, 180, 150}));
  EXPECT_EQ(rgb(99, 200), std::vector<int>({int(pattern_pixel(99, 200) >> 16), int(pattern_pixel(99, 200) >> 8 & 255),
                                            int(pattern_pixel(99, 200) & 255)}));
  // Closed: the screen, the level and the event as they were.
  EXPECT_EQ(snapshot(), screen);
  EXPECT_EQ(QINSTANCE, 0);
  EXPECT_EQ(QEVENT, 0);
  EXPECT_EQ(STATE, 0);
  // Close at (440, 340) and the cross at (510, 130) close it as well.
  for (auto [x, y] : {std::pair{480, 350}, std::pair{520, 140}}) {
    play({click(8, x, y)});
    const long long before = frames();
    HELPTIPCURRENT();
    EXPECT_LT(frames(), before + 30) << x;
    EXPECT_EQ(snapshot(), screen) << x;
  }
}

TEST_F(HelpWindow, CheckBoxTogglesWithItsTwoImages) {
  platform::null::keep_frames(true);
  play({click(8, 200, 310), click(14, 200, 310), esc(20)});
  HELPTIPCURRENT();
  EXPECT_EQ(SHOWHELPATSTARTUP, 0);
  // Some frame shows the ticked box at (125, 305), and the last one the empty box again.
  const auto& kept = platform::null::kept_frames();
  ASSERT_FALSE(kept.empty());
  const int full = QIMAGE[79]->MYWIDTH * QIMAGE[79]->MYHEIGHT;
  bool ticked = false;
  for (const auto& f : kept) ticked |= matching(f, QIMAGE[79], 125, 305) == full;
  EXPECT_TRUE(ticked);
  EXPECT_EQ(matching(kept.back(), QIMAGE[80], 125, 305), QIMAGE[80]->MYWIDTH * QIMAGE[80]->MYHEIGHT);
  // One click leaves it set for the next opening.
  play({click(8, 200, 310), esc(14)});
  HELPTIPCURRENT();
  EXPECT_EQ(SHOWHELPATSTARTUP, 1);
}

TEST_F(HelpWindow, ClickOutsideClosesAndIsPassedOn) {
  QBUTTON(42, 1, 20, 30, 60, 20, "Below");
  play({click(8, 40, 40)});
  HELPTIPCURRENT();
  EXPECT_EQ(QINSTANCE, 0);
  EXPECT_EQ(run_steps(10), 42) << "the screen beneath gets the click";
}

TEST_F(HelpWindow, CloseRequestIsConsumed) {
  script_in({{8, "Close"}});
  HELPTIPCURRENT();
  EXPECT_EQ(QREBOOT, 0);
  EXPECT_EQ(QINSTANCE, 0);
}

TEST_F(HelpWindow, SampleScriptPageDrawsHeadingTextImageAndBreaks) {
  HELPTIPSTR[1] = "Getting Started";
  HELPTIPSTR[2] = "Normal";  // the large box: (10, 90), 620 x 320
  play({esc(10)});
  HELPTIP();
  EXPECT_EQ(STATE, -1);
  EXPECT_TRUE(responder.texts().empty()) << "no error: " << responder.texts()[0];
  TIMAGE* paddle = MYLOADIMAGE(MAINDIR + "data\\Parvelle\\js\\images\\paddle.bmp");
  ASSERT_NE(paddle, nullptr);
  // Two text lines (15 each) and a break (10) above the image at (X + 20, Y + 65 + 40).
  int w = 0, h = 0;
  const auto& f = platform::null::last_frame(w, h);
  EXPECT_EQ(matching(f, paddle, 30, 195), paddle->MYWIDTH * paddle->MYHEIGHT);
  delete paddle;
  auto black_in_rows = [](int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = 27; x < 300; ++x)
        if (frame_pixel(x, y) == 0) return true;
    return false;
  };
  EXPECT_TRUE(black_in_rows(100, 120)) << "the heading";
  EXPECT_TRUE(black_in_rows(150, 162)) << "the first text line at Y + 60";
  EXPECT_TRUE(black_in_rows(240, 252)) << "the line after the image";
  EXPECT_FALSE(black_in_rows(180, 193)) << "the break";
}

TEST_F(HelpWindow, MissingScriptShowsTheErrorOnce) {
  HELPTIPSTR[1] = "The Paddle";
  HELPTIPSTR[2] = "Normal";
  responder.answer(1);
  play({esc(12)});
  HELPTIP();
  ASSERT_EQ(responder.texts().size(), 1u);
  EXPECT_NE(responder.texts()[0].find("Error loading script file:/ndata\\Parvelle\\js\\the_paddle.js"), std::string::npos)
      << responder.texts()[0];
}

// A script line is read to its end but kept only as far as a text holds: a huge file of zeros
// without a line end (a sparse file) shows an empty page without an error, and the read does not
// take the memory of its line.
TEST_F(HelpWindow, HugeScriptLineIsNotHeldWhole) {
  TempDir home;
  const std::filesystem::path js = home.path() / "data" / "Parvelle" / "js";
  std::filesystem::create_directories(js);
  std::ofstream(js / "the_paddle.js") << "document.writeln(\"";
  std::filesystem::resize_file(js / "the_paddle.js", uint64_t(256) << 20);
  MAINDIR = MZSTRING(platform::from_host_path(home.path().string()) + "\\");
  HELPTIPSTR[1] = "The Paddle";
  HELPTIPSTR[2] = "Normal";
  play({esc(12)});
  struct rusage before = {}, after = {};
  ::getrusage(RUSAGE_SELF, &before);
  HELPTIP();
  ::getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(STATE, -1);
  EXPECT_TRUE(responder.texts().empty()) << "no error: " << responder.texts()[0];
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 << 10) << "KiB taken by the read";  // ru_maxrss is in KiB
}

TEST_F(HelpWindow, APageThatFailsToDrawLeavesTheCallersClipAndLevel) {
  FailingFont font;
  TFONT* const system_font = F1;
  F1 = &font;  // a text page writes its lines with it
  HELPTIPSTR[1] = "A tip";
  VIDEO123->CLIPREGION(5, 6, 500, 400);
  EXPECT_THROW(HELPTIP(), std::runtime_error);
  F1 = system_font;
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({5, 6, 500, 400}));
  EXPECT_EQ(QINSTANCE, 0);
}

TEST_F(HelpWindow, ScriptNamesAndTextPageSize) {
  EXPECT_EQ(help_script_name("Sample Topic 2"), "sample_topic_2.js");
  EXPECT_EQ(help_script_name("Keys and Shortcuts"), "keys_and_shortcuts.js");
  // A first entry that starts with "*" but holds more: the quick help's box, a text page.
  HELPTIPSTR[1] = "*more";
  play({esc(8)});
  HELPTIP();
  EXPECT_EQ(STATE, -1);
  EXPECT_EQ(rgb(103, 200), std::vector<int>({200, 185, 162}));
}

TEST_F(HelpWindow, TutorialStepsAndTheirAnswers) {
  struct Case {
    const char* what;
    std::vector<MZINTEGER> answers;
    std::vector<std::string> steps;
    MZINTEGER tut_name;
  };
  const Case cases[] = {
      {"Close", {4}, {"1"}, 1},
      {"Next then Close", {2, 4}, {"1", "2"}, 2},
      {"Previous on step 1 opens it again", {3, 4}, {"1", "1"}, 1},
      {"Next on step 2 opens it again", {2, 2, 4}, {"1", "2", "2"}, 2},
  };
  SHOWTUTS = true;
  for (const Case& c : cases) {
    TUTNAME = 1;
    responder.plug();
    for (MZINTEGER a : c.answers) responder.answer(a);
    script_in({{1, "KeyDown vk=0x71 scan=0x3C"}, {3, "KeyUp vk=0x71 scan=0x3C"}});
    for (int i = 0; i < 5; ++i) QUELSOPROCESS();
    std::vector<std::string> shown;
    for (const std::string& t : responder.texts())
      if (t.rfind("/hTurorial 1 - Step ", 0) == 0) shown.push_back(t.substr(20, 1));
    EXPECT_EQ(shown, c.steps) << c.what;
    EXPECT_EQ(std::clamp<MZINTEGER>(TUTNAME, 1, 2), c.tut_name) << c.what;
    EXPECT_EQ(TUTSHOWING, 0) << c.what;
    EXPECT_EQ(DEFAULTWND.HEADR1, 50) << c.what << ": the window colours back";
    EXPECT_EQ(DEFAULTWND.BODYR1, red_of(DESKTOPCOLOR)) << c.what;
  }
}
