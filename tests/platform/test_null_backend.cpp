// The null backend's seams: scripted input by frame, window state, captured
// frames, message boxes with scripted answers, clipboard, exit hook, reset.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/null_backend.h"
#include "tests/support/temp_dir.h"

using namespace platform;
using namespace std::string_literals;

namespace {

class Null : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(start_null_backend());
    null::reset();
    ASSERT_TRUE(window_open("Test", 4, 3, false, 10, 20));
  }
  void TearDown() override { null::reset(); }
  void frame(uint32_t colour = 0) {
    std::vector<uint32_t> px(12, colour);
    ASSERT_TRUE(present(px.data(), 4, 3, 16));
  }
  std::vector<Event> drain() {
    std::vector<Event> out;
    Event e;
    while (poll_event(e)) out.push_back(e);
    return out;
  }
};

TEST_F(Null, ScriptEventsArriveOnceTheirFrameWasPresented) {
  std::string error;
  ASSERT_TRUE(null::load_script_text(
      "# start\n"
      "KeyDown vk=65 scan=0x1E ch=97\n"
      "frame 2\n"
      "MouseDown x=5 y=6 button=1 buttons=1   # a click\n"
      "\n"
      "frame 2\n"
      "MouseUp x=5 y=6 button=1\n"
      "frame 4\n"
      "Close\n",
      &error))
      << error;
  auto f0 = drain();
  ASSERT_EQ(f0.size(), 1u);
  EXPECT_EQ(f0[0].type, EventType::KeyDown);
  EXPECT_EQ(f0[0].scancode, 0x1E);
  EXPECT_EQ(f0[0].ch, 'a');
  EXPECT_TRUE(key_held(65));
  frame();
  EXPECT_TRUE(drain().empty());
  frame();
  auto f2 = drain();
  ASSERT_EQ(f2.size(), 2u);
  EXPECT_EQ(f2[0].type, EventType::MouseDown);
  EXPECT_EQ(f2[1].type, EventType::MouseUp);
  int x, y, b;
  pointer_position(x, y, b);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(b, 0);
  frame();
  frame();
  frame();  // late polls still get everything, in order
  auto f4 = drain();
  ASSERT_EQ(f4.size(), 1u);
  EXPECT_EQ(f4[0].type, EventType::Close);
  EXPECT_EQ(null::frame_count(), 5);
}

TEST_F(Null, BadScriptsAreRefusedWithTheLineAndKeepNothing) {
  ASSERT_TRUE(null::load_script_text("frame 1\nClose\n"));
  struct Case { std::string text; const char* error; };
  const Case cases[] = {
      {"Jump x=1\n", "line 1: unknown event \"Jump\""},
      {"frame 1\nKeyDown vk=abc\n", "line 2: bad field \"vk=abc\""},
      {"KeyDown colour=3\n", "line 1: unknown field \"colour\""},
      {"frame 5\nframe 3\n", "line 2: frame numbers must not go back"},
      {"frame\n", "line 1: \"frame\" needs one frame number"},
      {"Char ch=300\n", "line 1: ch must be a byte"},
      {"MouseMove x=99999999999\n", "line 1: value out of range in \"x=99999999999\""},
      {"answer yes\n", "line 1: \"answer\" needs one answer number"},
      // A NUL inside a word is shown escaped, so that the printed message is not cut there.
      {"Ju\0mp\n"s, "line 1: unknown event \"Ju\\0mp\""},
      {"KeyDown vk=4\0" "1\n"s, "line 1: bad field \"vk=4\\01\""},
      {"KeyDown v\0k=1\n"s, "line 1: unknown field \"v\\0k\""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(null::load_script_text(c.text, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // The script loaded before is still the one in force.
  frame();
  auto events = drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::Close);
  std::string error;
  EXPECT_FALSE(null::load_script_file("/nonexistent/script.txt", &error));
}

TEST(ScriptLine, EveryFieldSurvivesTheRoundTrip) {
  Event e;
  e.type = EventType::KeyDown;
  e.vk = 0x26;
  e.scancode = 0x48;
  e.extended = e.system = e.repeat = true;
  e.ch = 0xE9;
  e.x = -3;
  e.y = 479;
  e.button = 4;
  e.buttons = 7;
  e.wheel = -120;
  e.width = 1920;
  e.height = 1080;
  e.bpp = 32;
  for (EventType t : {EventType::KeyDown, EventType::KeyUp, EventType::Char, EventType::MouseMove,
                      EventType::MouseDown, EventType::MouseUp, EventType::MouseDouble,
                      EventType::MouseWheel, EventType::MouseLeave, EventType::Activate,
                      EventType::Deactivate, EventType::Close, EventType::Move, EventType::Resize,
                      EventType::Minimize, EventType::Restore, EventType::Expose,
                      EventType::DisplayChange}) {
    e.type = t;
    std::string line = event_to_script_line(e);
    Event back;
    std::string error;
    ASSERT_TRUE(event_from_script_line(line, back, &error)) << line << ": " << error;
    EXPECT_EQ(event_to_script_line(back), line);
    EXPECT_EQ(back.type, t);
    EXPECT_EQ(back.ch, 0xE9);
    EXPECT_EQ(back.x, -3);
    EXPECT_EQ(back.wheel, -120);
    EXPECT_TRUE(back.extended && back.system && back.repeat);
  }
  Event plain;
  plain.type = EventType::Close;
  EXPECT_EQ(event_to_script_line(plain), "Close");
}

// A number has one bound, 2^40, the same in both bases; each field keeps its own within it.
// Whatever the parser takes, written back as a recording writes it (frame numbers and answers
// in decimal, each event's line), parses to the same script.
TEST(ScriptLine, NumbersHaveOneBoundInBothBasesAndWhatIsTakenReadsBack) {
  struct Case { const char* text; const char* recorded; const char* error; };  // one of the two
  const Case cases[] = {
      {"frame 1099511627776\nClose\n", "frame 1099511627776\nClose\n", nullptr},
      {"frame 0x10000000000\nClose\n", "frame 1099511627776\nClose\n", nullptr},
      {"frame 1099511627777\nClose\n", nullptr, "line 1: \"frame\" needs one frame number"},
      {"frame 0x10000000001\nClose\n", nullptr, "line 1: \"frame\" needs one frame number"},
      {"frame 0xA000000000A\nClose\n", nullptr, "line 1: \"frame\" needs one frame number"},
      {"MouseWheel wheel=-0x10000000001\n", nullptr, "line 1: bad field \"wheel=-0x10000000001\""},
      {"MouseMove x=-0x80000000 y=0x7FFFFFFF\n", "frame 0\nMouseMove x=-2147483648 y=2147483647\n", nullptr},
      {"MouseMove x=0x80000000\n", nullptr, "line 1: value out of range in \"x=0x80000000\""},
      {"MouseMove y=-2147483649\n", nullptr, "line 1: value out of range in \"y=-2147483649\""},
      {"KeyDown vk=0xFF scan=-0x1 ch=0xFF\n", "frame 0\nKeyDown vk=255 scan=-1 ch=255\n", nullptr},
      {"answer 0x3E8\nanswer 1000\n", "answer 1000\nanswer 1000\n", nullptr},
      {"answer 0x3E9\n", nullptr, "line 1: \"answer\" needs one answer number"},
  };
  for (const Case& c : cases) {
    InputScript script;
    std::string error;
    ASSERT_EQ(parse_script(c.text, script, &error), c.error == nullptr) << c.text << error;
    if (c.error) {
      EXPECT_EQ(error, c.error) << c.text;
      continue;
    }
    std::string recorded;
    for (int answer : script.answers) recorded += "answer " + std::to_string(answer) + "\n";
    for (const ScriptEvent& e : script.events)
      recorded += "frame " + std::to_string(e.frame) + "\n" + event_to_script_line(e.event) + "\n";
    EXPECT_EQ(recorded, c.recorded) << c.text;
    InputScript back;
    ASSERT_TRUE(parse_script(recorded, back, &error)) << c.text << "written back as\n" << recorded << error;
    EXPECT_EQ(back.answers, script.answers) << c.text;
    ASSERT_EQ(back.events.size(), script.events.size()) << c.text;
    for (size_t i = 0; i < back.events.size(); ++i) {
      EXPECT_EQ(back.events[i].frame, script.events[i].frame) << c.text;
      EXPECT_EQ(event_to_script_line(back.events[i].event), event_to_script_line(script.events[i].event)) << c.text;
    }
  }
}

TEST_F(Null, WindowStateFollowsCallsAndScriptedWindowEvents) {
  EXPECT_TRUE(window_exists());
  EXPECT_TRUE(window_active());
  int x, y;
  window_position(x, y);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  window_set_fullscreen(true);
  EXPECT_TRUE(window_fullscreen());
  window_position(x, y);
  EXPECT_EQ(x, 0);
  window_set_fullscreen(false);
  window_minimize();
  EXPECT_TRUE(window_minimized());
  EXPECT_FALSE(window_active());
  window_restore();
  EXPECT_TRUE(window_active());
  window_set_title("Brellies \xe9");
  EXPECT_EQ(null::window_title(), "Brellies \xe9");

  ASSERT_TRUE(null::load_script_text(
      "Deactivate\nMove x=50 y=60\nDisplayChange width=1280 height=1024 bpp=32\n"
      "frame 1\nActivate\nMinimize\n"));
  drain();
  EXPECT_FALSE(window_active());
  window_position(x, y);
  EXPECT_EQ(x, 50);
  EXPECT_EQ(desktop_mode().width, 1280);
  frame();
  drain();
  EXPECT_TRUE(window_minimized());

  null::set_display_modes({{800, 600, 16, 75}, {640, 480, 32, 60}});
  EXPECT_EQ(desktop_mode().bpp, 16);
  EXPECT_EQ(display_modes().size(), 2u);
  // The usable area is the whole desktop mode until a panel is scripted.
  UsableArea a = desktop_usable_area();
  EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}), std::vector<int>({0, 0, 800, 600}));
  null::set_usable_area({0, 30, 800, 560});
  a = desktop_usable_area();
  EXPECT_EQ(std::vector<int>({a.left, a.top, a.right, a.bottom}), std::vector<int>({0, 30, 800, 560}));

  confine_pointer(100, 100, 0, 0);  // corners in any order
  EXPECT_TRUE(pointer_confined());
  release_pointer();
  EXPECT_FALSE(pointer_confined());
  set_cursor(Cursor::IBeam);
  show_cursor(false);
  EXPECT_EQ(null::cursor(), Cursor::IBeam);
  EXPECT_FALSE(null::cursor_shown());
  warp_pointer(3, 2);
  Event e;
  ASSERT_TRUE(poll_event(e));
  EXPECT_EQ(e.type, EventType::MouseMove);
  int b;
  pointer_position(x, y, b);
  EXPECT_EQ(x, 3);
  window_close();
  EXPECT_FALSE(window_exists());
}

// A minimised window presents nothing: each wait for input then lasts to the next 1/60 s at most
// and passes a frame there, so that the script's later events come. A wait shorter than that, or
// on a window that is not minimised, passes none.
TEST_F(Null, WaitsOfAMinimisedWindowLetTheScriptsFramesPass) {
  ASSERT_TRUE(null::load_script_text("frame 30\nMinimize\nframe 90\nRestore\nMouseMove x=1 y=2\n"));
  for (int i = 0; i < 30; ++i) frame();
  drain();
  ASSERT_TRUE(window_minimized());
  null::set_time(1.005);  // 5 ms past a blank
  Event e;
  EXPECT_FALSE(wait_event(e, 5));
  EXPECT_EQ(null::frame_count(), 30) << "a wait that ends before the blank";
  EXPECT_NEAR(seconds(), 1.010, 1e-5);
  int waits = 0;
  std::vector<EventType> taken;
  for (; window_minimized() && waits < 1000; ++waits) {
    const double before = seconds();
    if (wait_event(e, 100)) taken.push_back(e.type);
    EXPECT_LE(seconds() - before, 1.0 / 60 + 1e-5) << "wait " << waits;
  }
  EXPECT_EQ(waits, 60);
  EXPECT_EQ(null::frame_count(), 90);
  EXPECT_NEAR(seconds(), 2.0, 1e-5) << "the frames passed on the 1/60 s blanks";
  for (Event& more : drain()) taken.push_back(more.type);
  EXPECT_EQ(taken, (std::vector<EventType>{EventType::Restore, EventType::MouseMove}));

  EXPECT_FALSE(wait_event(e, 100));  // restored: the wait's whole timeout, no frame
  EXPECT_EQ(null::frame_count(), 90);
  EXPECT_NEAR(seconds(), 2.1, 1e-5);
}

TEST_F(Null, FramesAreCapturedAndWrittenAsBmp) {
  // A 4 x 3 picture with a pitch wider than its rows.
  std::vector<uint32_t> px(6 * 3, 0xDEAD);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) px[y * 6 + x] = (uint32_t)(y << 16 | x << 8 | 0x40);
  null::keep_frames(true);
  ASSERT_TRUE(present(px.data(), 4, 3, 24));
  frame(0x123456);
  int w, h;
  const auto& last = null::last_frame(w, h);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 3);
  EXPECT_EQ(last[0], 0x123456u);
  ASSERT_EQ(null::kept_frames().size(), 2u);
  EXPECT_EQ(null::kept_frames()[0][1 * 4 + 2], (1u << 16 | 2u << 8 | 0x40));
  EXPECT_FALSE(present(px.data(), 4, 3, 8));  // a pitch shorter than a row
  EXPECT_EQ(null::frame_count(), 2);

  ASSERT_TRUE(present(px.data(), 4, 3, 24));
  std::string path = testing::TempDir() + "brellies-frame.bmp";
  ASSERT_TRUE(null::write_last_frame_bmp(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), {});
  std::remove(path.c_str());
  ASSERT_EQ(bmp.size(), 54u + 3 * 12);  // rows of 12 bytes, already aligned
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[28], 24);
  // Bottom-up: the first stored row is the picture's last (y = 2); pixel x = 1.
  EXPECT_EQ(bmp[54 + 3 + 0], 0x40);
  EXPECT_EQ(bmp[54 + 3 + 1], 1);
  EXPECT_EQ(bmp[54 + 3 + 2], 2);
}

TEST_F(Null, MessageBoxesAreRecordedWithScriptedOrDefaultAnswers) {
  null::queue_answer(ANSWER_NO);
  ASSERT_TRUE(null::load_script_text("answer 2\n"));
  EXPECT_EQ(message_box("Q", "Save?", MessageButtons::YesNoCancel, MessageIcon::Question), ANSWER_NO);
  EXPECT_EQ(message_box("Q", "Sure?", MessageButtons::OkCancel, MessageIcon::None), ANSWER_CANCEL);
  struct Case { MessageButtons b; int answer; };
  const Case defaults[] = {{MessageButtons::Ok, ANSWER_OK},           {MessageButtons::OkCancel, ANSWER_OK},
                           {MessageButtons::YesNo, ANSWER_YES},       {MessageButtons::YesNoCancel, ANSWER_YES},
                           {MessageButtons::RetryCancel, ANSWER_RETRY}, {MessageButtons::AbortRetryIgnore, ANSWER_ABORT}};
  for (const Case& c : defaults) EXPECT_EQ(message_box("D", "x", c.b, MessageIcon::Error), c.answer);
  ASSERT_EQ(null::shown_messages().size(), 8u);
  EXPECT_EQ(null::shown_messages()[0].text, "Save?");
  EXPECT_EQ(null::shown_messages()[1].answer, ANSWER_CANCEL);
}

TEST_F(Null, ClipboardIsWindows1252AndCutAt255) {
  EXPECT_TRUE(clipboard_set_text("caf\xe9 \x80"));
  EXPECT_EQ(clipboard_text(), "caf\xe9 \x80");
  EXPECT_TRUE(clipboard_set_text(""));
  EXPECT_EQ(clipboard_text(), "");
  EXPECT_TRUE(clipboard_set_text(std::string(300, 'z')));
  EXPECT_EQ(clipboard_text(), std::string(255, 'z'));
  EXPECT_TRUE(clipboard_set_text(std::string("ab\0cd", 5)));  // text ends at a zero byte
  EXPECT_EQ(clipboard_text(), "ab");
}

TEST_F(Null, ExitCanBeInterceptedAndResetClearsEverything) {
  set_exit_hook([](int code) { throw std::runtime_error("exit " + std::to_string(code)); });
  try {
    exit_process(3);
    FAIL() << "exit_process returned";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "exit 3");
  }
  set_exit_hook(nullptr);

  beep();
  EXPECT_EQ(null::beep_count(), 1);
  null::set_joystick({true, 65535, 0, 5});
  EXPECT_TRUE(joystick_state().present);
  ASSERT_TRUE(null::load_script_text("KeyDown vk=0x14\nframe 3\nClose\n"));
  drain();
  EXPECT_TRUE(key_toggled(0x14));
  frame();
  null::set_time(50);
  message_box("a", "b", MessageButtons::Ok, MessageIcon::None);
  null::reset();
  EXPECT_FALSE(window_exists());
  EXPECT_EQ(null::frame_count(), 0);
  EXPECT_TRUE(null::shown_messages().empty());
  EXPECT_EQ(null::beep_count(), 0);
  EXPECT_FALSE(joystick_state().present);
  EXPECT_FALSE(key_held(0x14));
  EXPECT_FALSE(key_toggled(0x14));
  EXPECT_LT(seconds(), 1.0);
  frame();
  frame();
  frame();
  EXPECT_TRUE(drain().empty()) << "the script is gone too";
}

TEST_F(Null, SystemFactsAreThere) {
  MemoryInfo m = memory_info();
  EXPECT_GT(m.total, 0u);
  EXPECT_LE(m.available, m.total);
  EXPECT_EQ(os_name().rfind("Linux ", 0), 0u);
  EXPECT_FALSE(user_name().empty());
  EXPECT_FALSE(computer_name().empty());
}

TEST(NullCapture, TheLastFrameIsWrittenWhenTheProgramEndsWithoutShutdown) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  ChildResult r = run_in_child([&] {
    shutdown();
    ::setenv("BRELLIES_CAPTURE", dir.host().c_str(), 1);
    if (!init() || backend() != Backend::Null) std::_Exit(3);
    std::vector<uint32_t> px(4 * 3, 0x102030);
    if (!present(px.data(), 4, 3, 16)) std::_Exit(4);
    px[0] = 0xA0B0C0;
    if (!present(px.data(), 4, 3, 16)) std::_Exit(4);
    std::exit(0);
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.code << " " << r.err;
  std::ifstream in(dir.path() / "last.bmp", std::ios::binary);
  std::vector<uint8_t> bmp((std::istreambuf_iterator<char>(in)), {});
  ASSERT_EQ(bmp.size(), 54u + 3 * 12);
  // The second frame: its top-left pixel is the first of the last stored row.
  EXPECT_EQ(bmp[54 + 2 * 12 + 0], 0xC0);
  EXPECT_EQ(bmp[54 + 2 * 12 + 2], 0xA0);
  EXPECT_EQ(bmp[54 + 0], 0x30);
}

// A small program on the null backend in a child process: started with the given
// variables, it presents a frame and polls each turn, writes "Close at frame F" for
// each Close it gets, and ends on the Close numbered TAKES (exit 0); with TAKES 0 it
// takes none, as a window that answers every close itself. Nothing reads its frames
// unless READS says so (the test main turns reading on for the whole test program).
// kNoEnd frames without an end fail the run (exit 9), so a watchdog that does not
// fire fails the test instead of hanging it; more than kFrameEvents events in one frame
// fail it at once (exit 8), so a Close posted again on every poll cannot hold the loop
// inside a frame, where the frame guard never counts.
constexpr long long kNoEnd = 20000;
constexpr int kFrameEvents = 1000;
using Vars = std::vector<std::pair<std::string, std::string>>;

ChildResult run_headless(const Vars& vars, int takes, bool reads = false) {
  return run_in_child([&] {
    shutdown();
    for (const char* name : {"BRELLIES_INPUT", "BRELLIES_INPUT_CLOSE_AFTER", "BRELLIES_CAPTURE",
                             "BRELLIES_CAPTURE_EVERY", "BRELLIES_CAPTURE_LIMIT"})
      ::unsetenv(name);
    for (const auto& [name, value] : vars) ::setenv(name.c_str(), value.c_str(), 1);
    null::read_frames(reads);
    if (!init()) std::_Exit(5);
    std::vector<uint32_t> px(4 * 3, 0x102030);
    int closes = 0;
    for (long long f = 0; f < kNoEnd; ++f) {
      Event e;
      for (int events = 0; poll_event(e); ++events) {
        if (events == kFrameEvents) {
          std::fprintf(stderr, "more than %d events in frame %lld\n", kFrameEvents, null::frame_count());
          std::_Exit(8);
        }
        if (e.type != EventType::Close) continue;
        std::fprintf(stderr, "Close at frame %lld\n", null::frame_count());
        if (++closes == takes) {
          shutdown();
          std::_Exit(0);
        }
      }
      present(px.data(), 4, 3, 16);
    }
    std::_Exit(9);
  });
}

// The frames of the "Close at frame F" lines, in order.
std::vector<long long> close_frames(const std::string& err) {
  std::vector<long long> out;
  const std::string mark = "Close at frame ";
  for (size_t at = err.find(mark); at != std::string::npos; at = err.find(mark, at + 1))
    out.push_back(std::stoll(err.substr(at + mark.size())));
  return out;
}

TEST(NullScriptEnd, ARunWhoseScriptIsUsedUpEndsByItself) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string open_ended = dir.write("open.txt", "frame 2\nMouseMove x=1 y=1\n").string();
  const std::string closing = dir.write("close.txt", "frame 2\nMouseMove x=1 y=1\nframe 50\nClose\n").string();
  const std::string stuck = "the program was still running 300 frames after the Close posted at frame ";
  struct Case {
    const char* name;
    std::string script;
    const char* close_after;  // nullptr: the default
    int takes;                // the Close the program ends on; 0: none
    bool reads;               // something reads the presented frames
    int code;
    std::vector<long long> closes;  // the frames the Close events came in
    std::string err;                // a part of stderr
  } cases[] = {
      // Used up at frame 2: Close comes close_after frames later.
      {"posted close", open_ended, "40", 1, false, 0, {42}, ""},
      {"posted at once", open_ended, "0", 1, false, 0, {2}, ""},
      {"default: 100 s of frames", open_ended, nullptr, 1, false, 0, {6002}, ""},
      {"the script's own close", closing, "5", 1, false, 0, {50}, ""},
      // A window took the script's Close: the end still comes, as for any script.
      {"the script's close taken by a window", closing, "5", 2, false, 0, {50, 55}, ""},
      // Posted again every 60 frames while the program runs.
      {"the first posted close taken too", closing, "5", 3, false, 0, {50, 55, 115}, ""},
      {"the last posted close", open_ended, "10", 5, false, 0, {12, 72, 132, 192, 252}, ""},
      // A program that takes no Close is ended 300 frames after the first posted one,
      // whether or not anything reads its frames.
      {"stuck", open_ended, "10", 0, false, 3, {12, 72, 132, 192, 252}, stuck + "12"},
      {"stuck, frames read", open_ended, "10", 0, true, 3, {12, 72, 132, 192, 252}, stuck + "12"},
      {"stuck after the script's close", closing, "5", 0, false, 3, {50, 55, 115, 175, 235, 295},
       stuck + "55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Vars vars = {{"BRELLIES_INPUT", c.script}};
    if (c.close_after) vars.push_back({"BRELLIES_INPUT_CLOSE_AFTER", c.close_after});
    ChildResult r = run_headless(vars, c.takes, c.reads);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, c.code) << r.err;
    EXPECT_EQ(close_frames(r.err), c.closes) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    const bool posted = c.closes.back() != 50;
    EXPECT_EQ(r.err.find("input script " + c.script + ": used up; Close posted at frame ") != std::string::npos,
              posted)
        << r.err;
    if (c.code != 0) {
      EXPECT_NE(r.err.find("input script " + c.script + ": " + c.err + "; ended"), std::string::npos) << r.err;
    }
  }
}

TEST(NullScriptEnd, ABadFrameCountStopsTheStart) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string script = dir.write("s.txt", "frame 1\nMouseMove x=1 y=1\n").string();
  const Vars cases[] = {
      {{"BRELLIES_INPUT", script}, {"BRELLIES_INPUT_CLOSE_AFTER", "-1"}},
      {{"BRELLIES_INPUT", script}, {"BRELLIES_INPUT_CLOSE_AFTER", "ten"}},
      {{"BRELLIES_INPUT_CLOSE_AFTER", "10"}},  // nothing to follow
  };
  for (const Vars& vars : cases) {
    ChildResult r = run_headless(vars, 1);
    EXPECT_TRUE(r.exited && r.code == 5) << r.code << " " << r.err;
    EXPECT_NE(r.err.find("BRELLIES_INPUT_CLOSE_AFTER"), std::string::npos) << r.err;
  }
}

TEST(NullCapture, FrameFilesStopAtTheLimitAndTheRunGoesOn) {
  const std::string said = "BRELLIES_CAPTURE: ";
  struct Case {
    const char* limit;  // nullptr: the default
    int frames;         // the run ends on the script's Close after them
    int files;          // frame files written: frame-000001.bmp on
  } cases[] = {{"3", 10, 3}, {"0", 5, 0}, {"20", 10, 10}, {nullptr, 2010, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit ? c.limit : "default");
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::string script = dir.write("s.txt", "frame " + std::to_string(c.frames) + "\nClose\n").string();
    const std::filesystem::path shots = dir.path() / "shots";
    Vars vars = {{"BRELLIES_INPUT", script}, {"BRELLIES_CAPTURE", shots.string()}, {"BRELLIES_CAPTURE_EVERY", "1"}};
    if (c.limit) vars.push_back({"BRELLIES_CAPTURE_LIMIT", c.limit});
    ChildResult r = run_headless(vars, 1);
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(close_frames(r.err), std::vector<long long>{c.frames}) << "the run went on to its end";
    long long files = 0;
    std::string newest;
    for (const auto& e : std::filesystem::directory_iterator(shots)) {
      const std::string name = e.path().filename().string();
      if (name == "last.bmp") continue;
      ++files;
      newest = std::max(newest, name);
    }
    EXPECT_EQ(files, c.files);
    if (c.files > 0) {
      char name[40];
      std::snprintf(name, sizeof name, "frame-%06d.bmp", c.files);
      EXPECT_EQ(newest, name);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(shots / "last.bmp"));
    const bool limited = c.files < c.frames;
    const size_t at = r.err.find(said + std::to_string(c.files) + " frame files written, the limit");
    EXPECT_EQ(at != std::string::npos, limited) << r.err;
    if (limited) {
      EXPECT_EQ(r.err.find(said, at + 1), std::string::npos) << "said once\n" << r.err;
    }
  }
}

TEST(NullCapture, ABadLimitStopsTheStart) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string shots = (dir.path() / "shots").string();
  struct Case {
    Vars vars;
    const char* message;
  } cases[] = {
      {{{"BRELLIES_CAPTURE", shots}, {"BRELLIES_CAPTURE_LIMIT", "-1"}}, "BRELLIES_CAPTURE_LIMIT=-1: not a file count"},
      {{{"BRELLIES_CAPTURE", shots}, {"BRELLIES_CAPTURE_LIMIT", "5x"}}, "BRELLIES_CAPTURE_LIMIT=5x: not a file count"},
      {{{"BRELLIES_CAPTURE_LIMIT", "5"}}, "BRELLIES_CAPTURE_LIMIT needs BRELLIES_CAPTURE"},
  };
  for (const Case& c : cases) {
    ChildResult r = run_headless(c.vars, 1);
    EXPECT_TRUE(r.exited && r.code == 5) << r.code << " " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(NullCapture, ARelativeFolderIsTheOneNamedAtStart) {
  TempDir start, later;
  ASSERT_TRUE(start.ok() && later.ok());
  ChildResult r = run_in_child([&] {
    shutdown();
    ::unsetenv("BRELLIES_CAPTURE_EVERY");
    if (::chdir(start.host().c_str()) != 0) std::_Exit(6);
    ::setenv("BRELLIES_CAPTURE", "shots/run", 1);
    if (!init()) std::_Exit(5);
    if (::chdir(later.host().c_str()) != 0) std::_Exit(6);
    std::vector<uint32_t> px(4 * 3, 0x102030);
    present(px.data(), 4, 3, 16);
    shutdown();
    std::_Exit(0);
  });
  ASSERT_TRUE(r.exited && r.code == 0) << r.code << " " << r.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(start.path() / "shots/run/last.bmp"));
  EXPECT_FALSE(std::filesystem::exists(later.path() / "shots"));
}

TEST(NullCapture, AFrameThatCannotBeWrittenEndsTheRunWithAMessage) {
  // The folder is replaced by a file after the start, so no write can succeed (even as root).
  struct Case {
    const char* every;  // "": only last.bmp, written at shutdown
    const char* file;
  } cases[] = {{"1", "frame-000001.bmp"}, {"", "last.bmp"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path shots = dir.path() / "shots";
    ChildResult r = run_in_child([&] {
      shutdown();
      ::setenv("BRELLIES_CAPTURE", shots.c_str(), 1);
      ::setenv("BRELLIES_CAPTURE_EVERY", c.every, 1);
      if (!init()) std::_Exit(5);
      std::filesystem::remove(shots);
      std::ofstream(shots) << "not a folder";
      std::vector<uint32_t> px(4 * 3, 0x102030);
      present(px.data(), 4, 3, 16);
      std::fprintf(stderr, "presented\n");
      shutdown();
      std::_Exit(0);
    });
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.code, 4) << r.err;
    EXPECT_NE(r.err.find("BRELLIES_CAPTURE: cannot write " + (shots / c.file).string()), std::string::npos)
        << r.err;
  }
}

// A start whose input script cannot be read as a script ends at once with a message: a device that
// never ends, a pipe no one writes, a folder, a file larger than any script; a name with no file
// behind it (a link to none too) says so, and a relative one the folder it counted from, the one
// the program was started in.
TEST(NullScriptFile, AScriptThatIsNoFileOrTooLargeEndsTheStart) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string fifo = (dir.path() / "fifo").string(), folder = (dir.path() / "folder").string(),
                    large = (dir.path() / "large.txt").string(), dangling = (dir.path() / "dangling.txt").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directory(folder);
  dir.write("large.txt", "frame 1\nClose\n");
  std::filesystem::resize_file(large, uintmax_t(1) << 30);  // sparse: nothing is written
  std::filesystem::create_symlink(dir.path() / "gone.txt", dangling);
  const std::string unreadable = "cannot read the file (a regular file is needed)",
                    missing = "there is no file of that name";
  struct Case {
    std::string path;
    std::string says;
  } cases[] = {{"/dev/zero", unreadable},
               {fifo, unreadable},
               {folder, unreadable},
               {large, "larger than the 32 MiB a script may hold"},
               {(dir.path() / "close.txt").string(), missing + "\n"},
               {dangling, missing + "\n"},
               {"../close.txt", missing + ", counted from " + std::filesystem::canonical(folder).string() + "\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    ChildResult r = run_in_child([&] {
      if (::chdir(folder.c_str()) != 0) std::_Exit(6);
      shutdown();
      ::unsetenv("BRELLIES_INPUT_CLOSE_AFTER");
      ::setenv("BRELLIES_INPUT", c.path.c_str(), 1);
      std::_Exit(init() ? 0 : 5);
    }, ChildBounds{20, kHangSeconds});
    ASSERT_TRUE(r.exited) << "signal " << r.signal << "\n" << r.err;
    EXPECT_EQ(r.code, 5) << r.err;
    EXPECT_NE(r.err.find("input script " + c.path + ": " + c.says), std::string::npos) << r.err;
  }
}

// In a child: the null backend started as the variables set say, one frame presented, the
// backend shut down and the child ended (5 when the start failed).
[[noreturn]] void present_one_frame_and_exit() {
  if (!init()) std::_Exit(5);
  std::vector<uint32_t> px(4 * 3, 0x102030);
  present(px.data(), 4, 3, 16);
  shutdown();
  std::_Exit(0);
}

// The captured frames and the recording never write through a link planted at their names: the
// link is replaced and the file it names is left as it was. The recording, which holds every typed
// character, passwords too, is its owner's alone.
TEST(NullCapture, CapturesAndTheRecordingReplaceALinkAtTheirNames) {
  struct Case {
    const char* name;   // the file written, in the folder
    const char* every;  // BRELLIES_CAPTURE_EVERY; nullptr: the recording
    const char* starts;
  } cases[] = {{"last.bmp", "", "BM"}, {"frame-000001.bmp", "1", "BM"}, {"rec.txt", nullptr, "# input recorded"}};
  for (const Case& c : cases) {
    for (const bool linked : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (linked ? ", a link planted" : ", no file yet"));
      TempDir dir;
      ASSERT_TRUE(dir.ok());
      const std::filesystem::path outside = dir.write("outside.txt", "outside"), shots = dir.path() / "shots",
                                  file = shots / c.name;
      std::filesystem::create_directory(shots);
      if (linked) std::filesystem::create_symlink(outside, file);
      ChildResult r = run_in_child([&] {
        shutdown();
        ::unsetenv("BRELLIES_INPUT");
        ::unsetenv("BRELLIES_RECORD");
        ::unsetenv("BRELLIES_CAPTURE");
        if (c.every) {
          ::setenv("BRELLIES_CAPTURE", shots.c_str(), 1);
          ::setenv("BRELLIES_CAPTURE_EVERY", c.every, 1);
        } else {
          ::setenv("BRELLIES_RECORD", file.c_str(), 1);
        }
        present_one_frame_and_exit();
      });
      ASSERT_TRUE(r.exited && r.code == 0) << r.code << " " << r.err;
      std::ifstream kept(outside);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "outside");
      ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
      std::ifstream written(file, std::ios::binary);
      const std::string bytes(std::istreambuf_iterator<char>(written), {});
      EXPECT_EQ(bytes.rfind(c.starts, 0), 0u);
      struct stat st;
      ASSERT_EQ(::stat(file.c_str(), &st), 0);
      if (!c.every) {
        EXPECT_EQ(st.st_mode & 0777, 0600u);
      }
    }
  }
}

// What stands at the name of the recording or of a file written by host path (a capture, the
// status line): none, a regular file or a link is replaced by a new file; a character device or a
// pipe with a reader is written as it stands, so that /dev/null discards and the reader takes the
// bytes; a pipe with no reader, a folder, or a name whose temporary cannot be renamed to it, is
// refused at once. No temporary file is left beside it.
enum class AtName { Nothing, Regular, Link, NullDevice, Pipe, PipeWithoutReader, Folder, TooLong };
struct AtNameCase {
  const char* name;
  AtName at;
};
const AtNameCase kAtName[] = {{"Nothing", AtName::Nothing},
                              {"RegularFile", AtName::Regular},
                              {"Link", AtName::Link},
                              {"CharacterDevice", AtName::NullDevice},
                              {"Pipe", AtName::Pipe},
                              {"PipeWithoutReader", AtName::PipeWithoutReader},
                              {"Folder", AtName::Folder},
                              {"NameTooLong", AtName::TooLong}};

void PrintTo(const AtNameCase& c, std::ostream* os) { *os << c.name; }

class DeveloperFile : public ::testing::TestWithParam<AtNameCase> {};

TEST_P(DeveloperFile, ReplacesAFileOrLinkWritesADeviceOrPipeAsItStandsRefusesTheRest) {
  const AtName at = GetParam().at;
  const bool replaced = at == AtName::Nothing || at == AtName::Regular || at == AtName::Link;
  const bool as_it_stands = at == AtName::NullDevice || at == AtName::Pipe;
  for (const bool recording : {true, false}) {
    SCOPED_TRACE(recording ? "the recording" : "a file by host path");
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    const std::filesystem::path outside = dir.write("outside.txt", "outside"),
                                file = dir.path() / (at == AtName::TooLong ? std::string(300, 'r') : "at");
    int reader = -1;
    switch (at) {
      case AtName::Regular:
        dir.write("at", "before");
        break;
      case AtName::Link:
        std::filesystem::create_symlink(outside, file);
        break;
      case AtName::NullDevice: {
        // A null device of the test's own: the system's /dev/null is never touched.
        const int fd = ::mknod(file.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                           ? ::open(file.c_str(), O_WRONLY | O_CLOEXEC)
                           : -1;
        if (fd < 0) GTEST_SKIP() << "cannot make and open a character device here";
        ::close(fd);
        break;
      }
      case AtName::Pipe:
      case AtName::PipeWithoutReader:
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        if (at == AtName::Pipe) {
          // A reader that never waits; what is written stays in the pipe for it.
          reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
          ASSERT_GE(reader, 0);
        }
        break;
      case AtName::Folder:
        std::filesystem::create_directory(file);
        break;
      case AtName::Nothing:
      case AtName::TooLong:
        break;
    }
    struct stat before = {};
    ::lstat(file.c_str(), &before);
    ChildResult r = run_in_child([&] {
      if (!recording) std::_Exit(write_host_file(file.string(), "status\n", 7) ? 0 : 6);
      shutdown();
      ::unsetenv("BRELLIES_INPUT");
      ::unsetenv("BRELLIES_CAPTURE");
      ::setenv("BRELLIES_RECORD", file.c_str(), 1);
      present_one_frame_and_exit();
    }, ChildBounds{20, kHangSeconds});
    std::string arrived;
    char buf[4096];
    ssize_t n;
    while (reader >= 0 && (n = ::read(reader, buf, sizeof buf)) > 0) arrived.append(buf, static_cast<size_t>(n));
    if (reader >= 0) ::close(reader);
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    const bool written = replaced || as_it_stands;
    const std::string starts = recording ? "# input recorded" : "status\n";
    if (recording) {
      EXPECT_EQ(r.code, 0) << r.err;
      EXPECT_EQ(r.err.find("cannot write the input recording " + file.string()) != std::string::npos, !written)
          << r.err;
    } else {
      EXPECT_EQ(r.code, written ? 0 : 6) << r.err;
    }
    struct stat after = {};
    const bool stands = ::lstat(file.c_str(), &after) == 0;
    if (replaced) {
      ASSERT_TRUE(stands);
      EXPECT_TRUE(S_ISREG(after.st_mode));
      std::ifstream in(file, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}).rfind(starts, 0), 0u);
      if (recording) {
        EXPECT_EQ(after.st_mode & 0777, 0600u);
      }
    } else if (at != AtName::TooLong) {
      // The same thing still stands at the name.
      ASSERT_TRUE(stands);
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
      EXPECT_EQ(after.st_ino, before.st_ino);
      EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
    if (at == AtName::Pipe) {
      EXPECT_EQ(arrived.rfind(starts, 0), 0u) << arrived;
    }
    std::ifstream kept(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "outside");
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir.path())) {
      EXPECT_TRUE(e.path() == outside || e.path() == file) << "left beside it: " << e.path().filename();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(AtItsName, DeveloperFile, ::testing::ValuesIn(kAtName),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
