// Window shell: windowed and full-screen access, restyling, pointer shapes and the system boxes.
#include <SDL.h>

#include <cstdlib>
#include <gtest/gtest.h>

#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8win32.h"
#include "platform/platform.h"
#include "quelso2/qos.h"
#include "tests/support/child_process.h"
#include "tests/support/shell_units.h"
#include "tests/support/null_backend.h"

namespace {

// Each test starts from a reset backend and a freshly prepared shell. The shell keeps its state in
// globals (hooks, flags, the current pointer), so TearDown resets both sides again, or one test's
// settings would carry over into the next.
class Shell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    platform::null::reset();
    prepare_shell("Brellies Test");
  }
  void TearDown() override {
    reset_shell_units();
    platform::null::reset();
  }
  // Puts the given event lines under frame 0 and pumps once, so the shell has handled them when
  // this returns. A failed ASSERT leaves only this helper, not the calling test, and then nothing
  // has been pumped.
  static void pump_with(const char* events) {
    std::string error;
    ASSERT_TRUE(platform::null::load_script_text(std::string("frame 0\n") + events, &error)) << error;
    WINSHELL_PROCESS();
  }
};

// Does nothing when called: the tests need only its address, to tell a hook that was kept from one
// that was cleared to null.
void hook() {}

TEST_F(Shell, NoWindowUntilTheFirstAccess) {
  EXPECT_FALSE(WINSHELL_ACTIVE());
  EXPECT_EQ(WINSHELLAPPTITLE, "Brellies Test");
  EXPECT_FALSE(platform::window_exists());
}

TEST_F(Shell, WindowedAccessMakesAFixed640By480Window) {
  // The hooks and the pointer state get non-default values first, so the null, zero and false
  // checks further down can pass only if making the window really reset them.
  WINSHELL_ONERROR = WINSHELL_ONALERT = WINSHELL_ONCLOSE = WINSHELL_ONMOUSE = hook;
  HOOK_MZ8GRAPH_UPDATE = HOOK_MZ8GRAPH_LOCK = HOOK_MZ8GRAPH_UNLOCK = hook;
  QMPT = 99;
  QMOUSEOVEREDIT = true;
  QKEY5 = 65;
  // The position is taken from these globals at the time of the access, so they must be set before
  // it; 40 and 30 come back as x and y.
  WINLEFT = 40;
  WINTOP = 30;
  NORESIZEWINDOW = true;
  WINSHELL_ACCESS_WINDOW(640, 480);
  ASSERT_TRUE(WINSHELL_ACTIVE());
  EXPECT_TRUE(platform::window_exists());
  EXPECT_FALSE(platform::window_fullscreen());
  EXPECT_FALSE(WINSHELLFULLSCREEN);
  int w = 0, h = 0, x = 0, y = 0;
  platform::window_client_size(w, h);
  platform::window_position(x, y);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  // Making the window clears the hooks and the toolkit's pointer state.
  EXPECT_EQ(WINSHELL_ONERROR, nullptr);
  EXPECT_EQ(WINSHELL_ONALERT, nullptr);
  EXPECT_EQ(WINSHELL_ONCLOSE, nullptr);
  EXPECT_EQ(WINSHELL_ONMOUSE, nullptr);
  EXPECT_EQ(HOOK_MZ8GRAPH_UPDATE, nullptr);
  EXPECT_EQ(QMPT, 0);
  EXPECT_FALSE(QMOUSEOVEREDIT);
  EXPECT_EQ(QKEY5, 0u);
  EXPECT_TRUE(WINSHELL_SHOWSYSCURSOR);
  EXPECT_EQ(KEYBOARD()->KEYREADIDLE, &WINSHELL_PROCESS);
  EXPECT_TRUE(WINSHELLACTIVE);
  // The windowed access writes -1 here; a window first made full screen keeps 10000, as
  // FullScreenFirstMakesThePopUp checks.
  EXPECT_EQ(MOUSE()->MYABSMAXX, -1);
}

TEST_F(Shell, FullScreenAndBackRestyleTheSameWindow) {
  WINSHELL_ACCESS_WINDOW(640, 480);
  // Kept to prove at the end that going to full screen and back did not make a second window.
  const MZINTEGER handle = WINSHELLHANDLE;
  WINSHELL_ONCLOSE = hook;  // installed by the video layer after the window was made
  WINSHELL_ACCESS_FULLSCREEN();
  EXPECT_TRUE(platform::window_fullscreen());
  EXPECT_TRUE(WINSHELLFULLSCREEN);
  int w = 0, h = 0;
  platform::window_client_size(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  // Changed while full screen is on; the new position is used when the windowed access restores
  // the frame, giving x = 100 and y = 50.
  WINLEFT = 100;
  WINTOP = 50;
  WINSHELL_ACCESS_WINDOW(640, 480);
  EXPECT_FALSE(platform::window_fullscreen());
  int x = 0, y = 0;
  platform::window_position(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(WINSHELLHANDLE, handle);
  EXPECT_EQ(WINSHELL_ONCLOSE, &hook);  // a restyle does not clear the hooks
}

TEST_F(Shell, FullScreenFirstMakesThePopUp) {
  WINSHELL_ACCESS_FULLSCREEN();
  EXPECT_TRUE(WINSHELL_ACTIVE());
  EXPECT_TRUE(platform::window_fullscreen());
  EXPECT_EQ(MOUSE()->MYABSMAXX, 10000);  // absolute bounds are set by the windowed access only
}

TEST_F(Shell, DontCreateWindowSkipsOneWindowedRestyle) {
  WINSHELL_ACCESS_FULLSCREEN();
  // The next windowed access only uses up this flag and leaves full screen as it is. The same call
  // made a second time finds the flag clear and does the restyle.
  DONTCREATEWINDOW = true;
  WINSHELL_ACCESS_WINDOW(640, 480);
  EXPECT_FALSE(DONTCREATEWINDOW);
  EXPECT_TRUE(platform::window_fullscreen());
  EXPECT_TRUE(WINSHELLFULLSCREEN);
  WINSHELL_ACCESS_WINDOW(640, 480);
  EXPECT_FALSE(platform::window_fullscreen());
  // The full-screen access always clears it.
  DONTCREATEWINDOW = true;
  WINSHELL_ACCESS_FULLSCREEN();
  EXPECT_FALSE(DONTCREATEWINDOW);
}

TEST_F(Shell, WindowMaximizedIsOneShot) {
  // The access clears the flag, so a caller has to set it again for any later access that should
  // see it.
  WINDOWMAXIMIZED = true;
  WINSHELL_ACCESS_WINDOW(640, 480);
  EXPECT_FALSE(WINDOWMAXIMIZED);
}

TEST_F(Shell, PointerIsSetOnlyWhileActive) {
  WINSHELL_ACCESS_WINDOW(640, 480);
  pump_with("Deactivate\n");
  ASSERT_FALSE(WINSHELLACTIVE);
  // A shape asked for while inactive is dropped, not remembered: after the activation the pointer
  // is the arrow and not this cross, and the same call has to be made again.
  SETWINCURSOR(MYCUR_CROSS);
  EXPECT_NE(CURRENTCURSOR, MYCUR_CROSS);
  pump_with("Activate\n");
  ASSERT_TRUE(WINSHELLACTIVE);
  EXPECT_EQ(CURRENTCURSOR, MYCUR_ARROW);  // the task switch puts the arrow back
  SETWINCURSOR(MYCUR_CROSS);
  EXPECT_EQ(CURRENTCURSOR, MYCUR_CROSS);
  EXPECT_TRUE(winshell_applied_cursor().visible);
  EXPECT_EQ(winshell_applied_cursor().cursor, MYCUR_CROSS);
}

TEST_F(Shell, NoPointerKindsShowNothing) {
  WINSHELL_ACCESS_WINDOW(640, 480);
  const MZCURSOR kinds[] = {MYCUR_ARROW, MYCUR_WAIT,   MYCUR_SIZEALL, MYCUR_SIZEWE,
                            MYCUR_SIZENESW, MYCUR_SIZENS, MYCUR_SIZENWSE, MYCUR_CROSS,
                            MYCUR_IBEAM};
  for (MZCURSOR k : kinds) {
    SETWINCURSOR(k);
    EXPECT_TRUE(winshell_applied_cursor().visible) << k;
  }
  // MYCUR_NIL is a value of its own, distinct from 0, so both ways of asking for no pointer are
  // checked separately.
  EXPECT_NE(MYCUR_NIL, 0);
  SETWINCURSOR(MYCUR_NIL);
  EXPECT_FALSE(winshell_applied_cursor().visible);
  SETWINCURSOR(0);
  EXPECT_FALSE(winshell_applied_cursor().visible);
}

TEST_F(Shell, FullScreenShowsTheSystemPointerOnlyWhenInUse) {
  WINSHELL_ACCESS_FULLSCREEN();
  SETWINCURSOR(MYCUR_IBEAM);
  EXPECT_TRUE(winshell_applied_cursor().visible);
  WINSHELL_SHOWSYSCURSOR = false;  // the toolkit draws its own pointer
  // Writing the flag is a plain assignment, so a mouse move is pumped to have the shell apply it
  // to the pointer.
  pump_with("MouseMove x=5 y=5\n");
  EXPECT_FALSE(winshell_applied_cursor().visible);
  WINSHELL_SHOWSYSCURSOR = true;
  pump_with("MouseMove x=6 y=5\n");
  EXPECT_TRUE(winshell_applied_cursor().visible);
  // The shape chosen before the pointer was hidden is still the current one when it is shown
  // again.
  EXPECT_EQ(winshell_applied_cursor().cursor, MYCUR_IBEAM);
}

TEST_F(Shell, AlertBoxWithAWindowShowsThePointerAndLeavesFullScreen) {
  // Static because the hook is a plain function pointer, and only a lambda without captures
  // converts to one. It is set to zero on entry so that a repeated run in the same process counts
  // from the start.
  static int alerts = 0;
  alerts = 0;
  WINSHELL_ACCESS_FULLSCREEN();
  WINSHELL_SHOWSYSCURSOR = false;
  SETWINCURSOR(MYCUR_NIL);
  WINSHELL_ONALERT = [] { ++alerts; };
  WINSHELL_ALERTBOX("Caption", "first ", "second");
  EXPECT_EQ(alerts, 1);
  EXPECT_TRUE(WINSHELL_SHOWSYSCURSOR);
  EXPECT_EQ(CURRENTCURSOR, MYCUR_ARROW);
  EXPECT_TRUE(winshell_applied_cursor().visible);
  const auto& shown = platform::null::shown_messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Caption");
  EXPECT_EQ(shown[0].text, "first second");
  EXPECT_EQ(std::string(MESSAGETEXT1), "first second");
  // MESSAGEP is left at the end of the joined text: 6 characters of "first " and 6 of "second"
  // make 12.
  EXPECT_EQ(MESSAGEP, MESSAGETEXT1 + 12);
}

TEST_F(Shell, AlertBoxTextIsCutAtTheBuffer) {
  // Together the two parts are 8000 characters and are cut to 5120, while the caption of 300 is
  // cut to 255. MESSAGEP then stands on the terminating zero at index 5120.
  const std::string a(4000, 'a'), b(4000, 'b');
  WINSHELL_ALERTBOX(std::string(300, 'c'), a.c_str(), b.c_str());
  EXPECT_EQ(std::string(MESSAGETEXT1).size(), 5120u);
  EXPECT_EQ(MESSAGEP - MESSAGETEXT1, 5120);
  EXPECT_EQ(std::string(MESSAGETEXT4).size(), 255u);
  ASSERT_EQ(platform::null::shown_messages().size(), 1u);
  EXPECT_EQ(platform::null::shown_messages()[0].text.size(), 5120u);
}

TEST_F(Shell, AlertBoxWithoutAWindowLeavesThePointerAlone) {
  static int alerts = 0;
  alerts = 0;
  WINSHELL_ONALERT = [] { ++alerts; };
  WINSHELL_ALERTBOX("Caption", "text", "");
  // The alert hook runs only when there is a window, though the message itself is shown either
  // way.
  EXPECT_EQ(alerts, 0);
  EXPECT_FALSE(WINSHELL_SHOWSYSCURSOR);
  EXPECT_EQ(CURRENTCURSOR, 0);
  EXPECT_EQ(platform::null::shown_messages().size(), 1u);
}

// Starts the sdl backend under the dummy driver in this (child) process.
bool start_sdl() {
  if (!start_sdl_dummy_backend()) return false;
  prepare_shell("Brellies");
  return true;
}

// SETWINCURSOR is ignored while the shell is inactive, so a focus event is queued by hand and
// pumped before a test sets pointer shapes.
void pump_focus() {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  SDL_PushEvent(&ev);
  WINSHELL_PROCESS();
}

TEST(ShellSdl, WindowedFullScreenAndBack) {
  // The child reports through its exit code and stderr, and the parent does the checking. Code 2
  // means the backend did not start.
  const ChildResult r = run_in_child([] {
    if (!start_sdl()) std::_Exit(2);
    auto report = [](const char* step) {
      int w = 0, h = 0;
      platform::window_client_size(w, h);
      // No window may hold the keyboard focus under the dummy driver. SDL numbers its windows from
      // 1, so the fallback finds the first one made in this process.
      SDL_Window* win = SDL_GetKeyboardFocus();
      if (!win) win = SDL_GetWindowFromID(1);
      const Uint32 flags = win ? SDL_GetWindowFlags(win) : 0;
      // Prints the platform layer's own answer beside SDL's. The desktop full-screen flag is made
      // of several bits, so the whole mask is compared; a test for non-zero would also accept a
      // window with only some of them.
      std::fprintf(stderr, "%s %dx%d fs=%d sdlfs=%d\n", step, w, h,
                   platform::window_fullscreen() ? 1 : 0,
                   (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP ? 1 : 0);
    };
    WINSHELL_ACCESS_WINDOW(640, 480);
    report("windowed");
    WINSHELL_ACCESS_FULLSCREEN();
    report("fullscreen");
    WINSHELL_ACCESS_WINDOW(640, 480);
    report("back");
    platform::shutdown();
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.err;
  // The three reports are searched for as one string, so their order counts and no other output
  // may come between them.
  EXPECT_NE(r.err.find("windowed 640x480 fs=0 sdlfs=0\nfullscreen 640x480 fs=1 sdlfs=1\n"
                       "back 640x480 fs=0 sdlfs=0\n"),
            std::string::npos)
      << r.err;
}

TEST(ShellSdl, NoPointerKindHidesTheSystemPointer) {
  const ChildResult r = run_in_child([] {
    if (!start_sdl()) std::_Exit(2);
    WINSHELL_ACCESS_WINDOW(640, 480);
    pump_focus();
    SETWINCURSOR(MYCUR_NIL);
    // SDL_QUERY reads the state without changing it: 1 for shown, 0 for hidden. The visible cross
    // is set between the two hidden kinds so that the second has something to hide.
    const int nil = SDL_ShowCursor(SDL_QUERY);
    SETWINCURSOR(MYCUR_CROSS);
    const int cross = SDL_ShowCursor(SDL_QUERY);
    SETWINCURSOR(0);
    const int zero = SDL_ShowCursor(SDL_QUERY);
    SETWINCURSOR(MYCUR_ARROW);
    const int arrow = SDL_ShowCursor(SDL_QUERY);
    std::fprintf(stderr, "nil=%d cross=%d zero=%d arrow=%d\n", nil, cross, zero, arrow);
    platform::shutdown();
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.err;
  EXPECT_NE(r.err.find("nil=0 cross=1 zero=0 arrow=1"), std::string::npos) << r.err;
}

TEST(ShellSdl, AlertBoxWithoutAWindowWritesToStderr) {
  const ChildResult r = run_in_child([] {
    platform::shutdown();
    ::setenv("BRELLIES_PLATFORM", "sdl", 1);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!platform::init()) std::_Exit(2);
    reset_shell_units();
    // No window is made in this test, so the video subsystem is started directly for the cursor
    // calls that follow.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // Hidden beforehand, so that a box which showed the pointer would change the state and print
    // same=0.
    SDL_ShowCursor(SDL_DISABLE);
    const int shown_before = SDL_ShowCursor(SDL_QUERY);
    WINSHELL_ALERTBOX("Shell Caption", "Line one\n", "Line two");
    std::fprintf(stderr, "\nsyscursor=%d cursor=%d same=%d\n", WINSHELL_SHOWSYSCURSOR ? 1 : 0,
                 CURRENTCURSOR, SDL_ShowCursor(SDL_QUERY) == shown_before ? 1 : 0);
    platform::shutdown();
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.err;
  EXPECT_NE(r.err.find("Shell Caption"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Line one\nLine two"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("syscursor=0 cursor=0 same=1"), std::string::npos) << r.err;
}

// Without a display no box can be shown: the text goes to stderr and the answer
// is no button at all, never one the user did not choose.
TEST(ShellSdl, BoxesThatCannotBeShownAnswerNothing) {
  const ChildResult r = run_in_child([] {
    if (!start_sdl_dummy_backend()) std::_Exit(2);
    prepare_shell("Brellies");
    WINSHELL_ACCESS_WINDOW(640, 480);
    // A code of its own tells a window that was not made from a backend that did not start.
    if (WINSHELLHANDLE == 0) std::_Exit(3);
    const struct { uint32_t buttons; const char* name; } boxes[] = {
        {MB_OK, "ok"},         {MB_OKCANCEL, "okcancel"},       {MB_YESNO, "yesno"},
        {MB_YESNOCANCEL, "yesnocancel"}, {MB_RETRYCANCEL, "retrycancel"},
        {MB_ABORTRETRYIGNORE, "abortretryignore"}};
    for (const auto& b : boxes) {
      const MZSTRING text = MZSTRING("Text of ") + b.name;
      // The leading newline puts each answer on its own line even if the box text before it ended
      // without one; the parent searches for the name between newlines.
      std::fprintf(stderr, "\n%s=%d\n", b.name, QWINMESSAGEBOX(WINSHELLHANDLE, text, "Box", b.buttons));
    }
    // This box returns a bool, so no answer comes out as false, the same as Cancel.
    std::fprintf(stderr, "\nokcancelbox=%d\n", WINSHELL_OKCANCELBOX("Question", "Go on with it?") ? 1 : 0);
    platform::shutdown();
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.err;
  for (const char* name : {"ok", "okcancel", "yesno", "yesnocancel", "retrycancel", "abortretryignore"}) {
    EXPECT_NE(r.err.find(std::string("\n") + name + "=0\n"), std::string::npos) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(std::string("Text of ") + name), std::string::npos) << name << "\n" << r.err;
  }
  EXPECT_NE(r.err.find("okcancelbox=0"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Go on with it?"), std::string::npos) << r.err;
}

TEST_F(Shell, OkCancelBoxNeedsAWindow) {
  platform::null::queue_answer(platform::ANSWER_OK);
  // Without a window the box is refused before any answer is taken: the queued OK is still there
  // for the next call, which returns true.
  EXPECT_FALSE(WINSHELL_OKCANCELBOX("Q", "Go on?"));
  EXPECT_TRUE(platform::null::shown_messages().empty());
  WINSHELL_ACCESS_WINDOW(640, 480);
  EXPECT_TRUE(WINSHELL_OKCANCELBOX("Q", "Go on?"));
  platform::null::queue_answer(platform::ANSWER_CANCEL);
  EXPECT_FALSE(WINSHELL_OKCANCELBOX("Q", "Go on?"));
}

TEST_F(Shell, TerminatePostsACloseRequest) {
  WINSHELL_TERMINATE();  // no window: nothing
  WINSHELL_ACCESS_WINDOW(640, 480);
  DONT_CLOSE = true;
  WINSHELL_TERMINATE();
  KEYSPROCESSED = true;
  // The posted request takes effect only when the queue is pumped, so QREBOOT is read after this
  // call.
  WINSHELL_PROCESS();
  EXPECT_EQ(QREBOOT, -2);
}

TEST_F(Shell, DesktopDepthAndFit) {
  platform::null::set_display_modes({{800, 600, 24, 60}});
  EXPECT_EQ(WINSHELL_DESKTOPDEPTH(), 24);
  // A mode that reports a depth of 0 yields 16, while a real depth such as 24 is passed through.
  platform::null::set_display_modes({{800, 600, 0, 60}});
  EXPECT_EQ(WINSHELL_DESKTOPDEPTH(), 16);
  // Passed by reference and limited side by side against the 800x600 mode: 1024 becomes 800, and
  // 500 already fits and stays.
  MZINTEGER w = 1024, h = 500;
  CHECKWINDOWFITS(w, h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 500);
}

TEST_F(Shell, IdlePumpsAroundTheSleep) {
  WINSHELL_ACCESS_WINDOW(640, 480);
  std::string error;
  ASSERT_TRUE(platform::null::load_script_text("frame 0\nMouseMove x=7 y=9\n", &error)) << error;
  const double before = platform::seconds();
  // The argument is in milliseconds, so at least 0.5 seconds must pass. The test never calls
  // WINSHELL_PROCESS itself, so the mouse reaches x = 7 only if the idle call pumps the events.
  WINSHELL_IDLE(500);
  EXPECT_GE(platform::seconds() - before, 0.5);
  EXPECT_EQ(MOUSE()->GETMOUSEX(), 7);
}

}  // namespace
