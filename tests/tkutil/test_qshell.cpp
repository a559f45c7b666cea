/*
 * Tests of the shell services: clipboard copies, opening of files and web pages, the licence file,
 * the font chooser, and the pointer and window state around these calls. Most tests run on the
 * null backend, which records opened targets and shown messages for the checks to read. Others
 * start the sdl backend under SDL's dummy video driver, and two of those put a script first on
 * PATH to log what the opener is given. The Desktop fixture gives each test a temporary program
 * folder and resets the globals around it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/reg.h"
#include "quelso2/qglobals.h"
#include "quelso2/qreset.h"
#include "quelso2/qshell.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"

namespace fs = std::filesystem;

namespace {

// Starts the platform on the given backend, and puts the null backend back
// afterwards, which the rest of the tests expect.
class Backend {
 public:
  // A constructor cannot skip a test, so the result of init() is kept for the test to read through
  // ok().
  explicit Backend(const char* name) {
    platform::shutdown();
    setenv("BRELLIES_PLATFORM", name, 1);
    ok_ = platform::init();
  }
  // Runs when the test body ends, also on an early GTEST_SKIP, and so before the fixture's
  // TearDown resets the null backend.
  ~Backend() {
    platform::shutdown();
    setenv("BRELLIES_PLATFORM", "null", 1);
    platform::init();
  }
  bool ok() const { return ok_; }

 private:
  bool ok_ = false;
};

// A file that cannot be opened reads as an empty string, so a log that was never written fails a
// comparison instead of throwing.
std::string read_all(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream closes at the end of its statement, so the script is complete before it is
// made executable and run.
void write_executable(const fs::path& p, const std::string& text) {
  std::ofstream(p) << text;
  fs::permissions(p, fs::perms::owner_all);
}

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    quelso2_reset();
    mz8suite_reset();
    // Read after both resets and written back after the same resets in TearDown, so a test that
    // hides the pointer does not pass that on.
    saved_cursor_ = WINSHELL_SHOWSYSCURSOR;
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tkshell_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    home_ = tmpl;
    setenv("BRELLIES_HOME", home_.c_str(), 1);
    saved_maindir_ = MAINDIR;
    MAINDIR = MZSTRING(platform::from_host_path(home_.string()) + "\\");
    std::ofstream(home_ / "licence.txt") << "terms";
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(old_cwd_);
    unsetenv("BRELLIES_HOME");
    MAINDIR = saved_maindir_;
    // A test may install a hook that throws a type of its own; left in place, it would throw in a
    // later test with nothing to catch it.
    platform::set_exit_hook(nullptr);
    platform::null::reset();
    quelso2_reset();
    mz8suite_reset();
    WINSHELL_SHOWSYSCURSOR = saved_cursor_;
    // With an error code, remove_all reports a failed removal there instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(home_, ec);
  }
  fs::path home_, old_cwd_;
  bool saved_cursor_ = true;
  MZSTRING saved_maindir_;
};

// A stand-in for the desktop's opener on PATH: it records its arguments, one
// a line after their count, and ends with the given status.
class StandInOpener : public Desktop {
 protected:
  void SetUp() override {
    // Comes first because the script folder and the log both lie inside home_.
    Desktop::SetUp();
    bin_ = home_ / "bin";
    fs::create_directories(bin_);
    log_ = home_ / "opened.log";
    // getenv returns null when PATH is unset, and a std::string must not be built from null.
    old_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", old_path_.c_str(), 1);
    Desktop::TearDown();
  }
  // The script appends, so successive calls add up in one log, and installing again replaces the
  // script but keeps the log. Called with the single argument "a b" it writes the lines "1" and "a
  // b".
  void install(int status) {
    write_executable(bin_ / "xdg-open", "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } >> '" +
                                            log_.string() + "'\nexit " + std::to_string(status) + "\n");
  }
  fs::path bin_, log_;
  std::string old_path_;
};

}  // namespace

TEST_F(Desktop, ClipboardRoundTripKeepsBytesAndCutsAt255) {
  struct Case { std::string text; std::string back; };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"caf\xE9 \x80 \x9C\xFF", "caf\xE9 \x80 \x9C\xFF"},  // Windows-1252 beyond ASCII
      {std::string(255, 'z'), std::string(255, 'z')},
  };
  for (const auto& c : cases) {
    STR2CLIP(c.text);
    // The old text makes the empty case count: it passes only if CLIP2STR overwrites the string
    // with nothing.
    MZSTRING s("old");
    CLIP2STR(s);
    EXPECT_EQ(s.str(), c.back);
  }
  // Longer text put on the clipboard by another program comes back cut.
  platform::clipboard_set_text(std::string(300, '\xE9'));
  MZSTRING s;
  CLIP2STR(s);
  EXPECT_EQ(s.str(), std::string(255, '\xE9'));
}

TEST_F(Desktop, ClipboardRoundTripUnderTheDummyVideoDriver) {
  // Must be set before the backend starts, because SDL reads it when it initialises video.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Backend sdl("sdl");
  if (!sdl.ok()) GTEST_SKIP() << "the sdl backend does not start here";
  // On the way through UTF-8 the first letter takes two bytes, and the ellipsis and the curly
  // quotes take three each.
  STR2CLIP("\xC0 la carte \x85 \x93quoted\x94");
  MZSTRING s;
  CLIP2STR(s);
  EXPECT_EQ(s.str(), "\xC0 la carte \x85 \x93quoted\x94");
  std::string wide(300, '\xFC');  // two bytes each in UTF-8 on the way
  platform::clipboard_set_text(wide);
  CLIP2STR(s);
  // The limit counts characters after the conversion back: 300 letters are 600 bytes in UTF-8, and
  // a cut at 255 of those bytes would leave only 127 whole letters.
  EXPECT_EQ(s.str(), std::string(255, '\xFC'));
  STR2CLIP("");
  s = "old";
  CLIP2STR(s);
  EXPECT_EQ(s.str(), "");
}

TEST_F(Desktop, ShowFileMinimisesOnlyInFullScreen) {
  struct Case { bool full_screen; bool minimised; };
  for (Case c : {Case{false, false}, Case{true, true}}) {
    // Clears the record of the previous pass, so the count of one target below belongs to this
    // pass alone.
    platform::null::reset();
    ASSERT_TRUE(platform::window_open("Brellies", 640, 480, c.full_screen, 0, 0));
    FULLSCREEN = c.full_screen ? 1 : 0;
    SHOWFILE("licence.txt");  // relative to the program folder
    EXPECT_EQ(platform::window_minimized(), c.minimised) << c.full_screen;
    ASSERT_EQ(platform::null::opened_targets().size(), 1u) << c.full_screen;
    // The test never enters home_, so the bare name has to be resolved through the program folder.
    // canonical() also follows links, in case the temporary folder is reached through one.
    EXPECT_EQ(fs::path(platform::null::opened_targets()[0]), fs::canonical(home_ / "licence.txt"));
    EXPECT_TRUE(platform::null::shown_messages().empty());
  }
}

TEST_F(Desktop, WebPagesMinimiseInEveryModeAndOtherSchemesAreRefused) {
  // The window is not full screen, where SHOWFILE would leave it up; a web page minimises it all
  // the same.
  ASSERT_TRUE(platform::window_open("Brellies", 640, 480, false, 0, 0));
  VISITWEBSITE(0, "https://example.com/brellies?x=1&y=2");
  EXPECT_TRUE(platform::window_minimized());
  ASSERT_EQ(platform::null::opened_targets().size(), 1u);
  EXPECT_EQ(platform::null::opened_targets()[0], "https://example.com/brellies?x=1&y=2");
  EXPECT_TRUE(platform::null::shown_messages().empty());

  // Anything but http or https never reaches the opener: the error box instead.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "--help", "missing.htm"}) {
    platform::null::reset();
    SHOWHTMLFILE(bad);
    EXPECT_TRUE(platform::null::opened_targets().empty()) << bad;
    ASSERT_EQ(platform::null::shown_messages().size(), 1u) << bad;
    EXPECT_EQ(platform::null::shown_messages()[0].caption, "Error");
    EXPECT_EQ(platform::null::shown_messages()[0].text,
              "Error -> Unable to open HTML browser\n"
              "Please install a web browser before you can view this page.");
  }
}

TEST_F(Desktop, VisitWithOneEndsTheProgramEvenWhenTheBrowserFails) {
  struct Exit { int code; };
  // Throwing from the hook brings control back to the test instead of ending the process.
  platform::set_exit_hook([](int code) { throw Exit{code}; });
  std::vector<std::string> order;
  static std::vector<std::string>* steps = &order;
  QSHELLSERVICES.close_graphics = [] { steps->push_back("close"); };
  QSHELLSERVICES.halt = [] { steps->push_back("halt"); };
  try {
    VISITWEBSITE(1, "ftp://example.com/");
    FAIL() << "returned";
  } catch (const Exit& e) {
    EXPECT_EQ(e.code, 0);
  }
  // Both stubs return, and both steps are recorded by the time the hook throws, so the graphics
  // close first, then halt runs, and the exit hook comes last.
  EXPECT_EQ(order, (std::vector<std::string>{"close", "halt"}));
  EXPECT_EQ(platform::null::shown_messages().size(), 1u);  // the error box came first
  EXPECT_TRUE(platform::null::opened_targets().empty());
}

TEST_F(Desktop, SystemPointerIsShownAroundTheCallAndHiddenAgain) {
  static bool shown = false;
  static std::vector<bool> seen;
  seen.clear();
  QSHELLSERVICES.system_cursor_shown = [] { return shown; };
  // Flips the state and records the result, so seen holds the history of the pointer; a second
  // toggle pair from the error box would make it four entries long.
  QSHELLSERVICES.toggle_system_cursor = [] {
    shown = !shown;
    seen.push_back(shown);
  };
  // Starts at a value other than 0, so the check below proves that the kind was set.
  static int pointer_kind = 5;
  QSHELLSERVICES.set_pointer_kind = [](MZINTEGER k) { pointer_kind = k; };
  SHOWHTMLFILE("gopher://x");  // fails, so the error box runs inside the call too
  EXPECT_FALSE(shown);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));  // the box found it shown already
  EXPECT_EQ(pointer_kind, 0);
  EXPECT_TRUE(MINIMIZEONCANCELMODE);
}

TEST_F(Desktop, HelpAndLicence) {
  SHOWHELPCONTENTS();  // no help file set: nothing at all
  EXPECT_TRUE(platform::null::opened_targets().empty());
  EXPECT_TRUE(platform::null::shown_messages().empty());
  LICENCEFILE = "licence.txt";
  LICENCEAGREEMENT();
  ASSERT_EQ(platform::null::opened_targets().size(), 1u);
}

TEST_F(Desktop, FontChooserReportsACancel) {
  LOGFONT f{};
  // The arguments get values that are not defaults, so any write to them on a cancel would show.
  f.LFHEIGHT = 24;
  MZINTEGER w = 3, h = 4;
  MZSTRING name("DejaVu Sans");
  CHOOSEWIN32FONT(f, w, h, name);
  EXPECT_EQ(f.LFHEIGHT, 24);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 4);
  EXPECT_EQ(name, "DejaVu Sans");
}

TEST_F(StandInOpener, OpenerGetsExactlyOneArgument) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Backend sdl("sdl");
  if (!sdl.ok()) GTEST_SKIP() << "the sdl backend does not start here";
  install(0);
  // Spaces, quotes and shell characters stay inside the one argument.
  const std::string url = "https://example.com/a b;echo 'x' $(id) | cat";
  VISITWEBSITE(0, url);
  std::ofstream(home_ / "My File.txt") << "x";
  SHOWFILE("My File.txt");
  // Each call logs a count of 1 and then the argument whole. Had a shell split the address, the
  // count would be higher and the text broken up.
  EXPECT_EQ(read_all(log_), "1\n" + url + "\n1\n" + fs::canonical(home_ / "My File.txt").string() + "\n");
}

TEST_F(StandInOpener, FailingOpenerShowsTheErrorOnStderrAndGoesOn) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Backend sdl("sdl");
  if (!sdl.ok()) GTEST_SKIP() << "the sdl backend does not start here";
  // The opener is found and runs but ends with status 3; the log below confirms that it ran, so
  // the error comes from its status.
  install(3);
  testing::internal::CaptureStderr();
  SHOWHTMLFILE("http://example.com/");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error -> Unable to open HTML browser"), std::string::npos) << err;
  EXPECT_NE(err.find("Please install a web browser before you can view this page."), std::string::npos);
  EXPECT_EQ(read_all(log_), "1\nhttp://example.com/\n");
  // The program goes on: another call works as before.
  install(0);
  SHOWHTMLFILE("http://example.com/2");
  EXPECT_EQ(read_all(log_), "1\nhttp://example.com/\n1\nhttp://example.com/2\n");
}

TEST_F(Desktop, DefaultServicesUseTheWindowShellsState) {
  // No service is replaced in this test, so the default ones have to work on these globals; both
  // start at values that the call must visibly act on.
  WINSHELL_SHOWSYSCURSOR = false;
  QMPT = 7;
  SHOWHTMLFILE("mailto:someone@example.com");  // refused: the error box runs in between
  EXPECT_FALSE(WINSHELL_SHOWSYSCURSOR);        // hidden again afterwards
  EXPECT_EQ(QMPT, 0);                          // the box set the arrow
  EXPECT_EQ(platform::null::shown_messages().size(), 1u);
  EXPECT_STREQ(MESSAGETEXT1,
               "Error -> Unable to open HTML browser\nPlease install a web browser before you can view this page.");
}
