// The sdl backend's translation of SDL events, under SDL's dummy video driver:
// SDL events are pushed in and come out in the system's own terms.
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

// Drives the sdl backend by pushing hand-made SDL events into SDL's own queue and reading them
// back through poll_event. The helpers key, typed, button and window_event fill in just the fields
// a case needs; lines() then empties the queue and turns each event into its script line, so a
// case compares one ordered list of strings. Backend, window and queue are shared by the whole
// process, so each case starts from a fresh backend with a drained queue and puts the null backend
// back afterwards.
class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    shutdown();
    // The variables have to stand before init(), which picks the backend by them; the ASSERT on
    // backend() catches a start that chose another.
    setenv("BRELLIES_PLATFORM", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(init());
    ASSERT_EQ(backend(), Backend::Sdl);
    ASSERT_TRUE(window_open("Test \xe9", 640, 480, false, 10, 10));
    drain();  // what the window's opening sent
  }
  void TearDown() override {
    shutdown();
    // Later tests in the same process start on the null backend again.
    setenv("BRELLIES_PLATFORM", "null", 1);
    init();
  }
  std::vector<Event> drain() {
    std::vector<Event> out;
    Event e;
    while (poll_event(e)) out.push_back(e);
    return out;
  }
  std::vector<std::string> lines() {
    std::vector<std::string> out;
    for (const Event& e : drain()) out.push_back(event_to_script_line(e));
    return out;
  }
  // Text given here is pushed directly behind the key press, the order in which SDL delivers a
  // press and the text it types.
  void key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod, const char* text = nullptr) {
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = sc;
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = mod;
    SDL_PushEvent(&ev);
    if (text) typed(text);
  }
  void typed(const char* text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // At most size - 1 bytes are copied into the zeroed event, so the text stays terminated;
    // longer text is cut.
    std::strncpy(ev.text.text, text, sizeof ev.text.text - 1);
    SDL_PushEvent(&ev);
  }
  void button(Uint32 type, Uint8 b, int clicks, int x, int y) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = b;
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = (Uint8)clicks;
    ev.button.x = x;
    ev.button.y = y;
    SDL_PushEvent(&ev);
  }
  void window_event(Uint8 what) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.event = what;
    SDL_PushEvent(&ev);
  }
};

TEST_F(SdlEvents, KeysCarryTheirCharacterAndTypedTextIsWindows1252InOrder) {
  key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, 0, "a");
  key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a, 0);
  // The UTF-8 bytes C3 A9 are U+00E9, which is byte 233 in Windows-1252; both the KeyDown and its
  // Char carry it.
  key(SDL_KEYDOWN, SDL_SCANCODE_E, SDLK_e, 0, "\xc3\xa9");
  key(SDL_KEYDOWN, SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);  // SDL types nothing for Ctrl+C
  key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, 0);
  // The literal is split because b is a hex digit and would be read into the \xac escape. The euro
  // sign becomes byte 128, and the character without a byte becomes 63, a question mark.
  typed("\xe2\x82\xac" "b\xe4\xb8\x80");  // euro sign, b, a character with no byte
  std::vector<std::string> want = {
      "KeyDown vk=65 scan=30 ch=97", "Char ch=97",  "KeyUp vk=65 scan=30",
      "KeyDown vk=69 scan=18 ch=233", "Char ch=233", "KeyDown vk=67 scan=46 ch=3",
      "Char ch=3",   "KeyDown vk=13 scan=28 ch=13", "Char ch=13",
      "Char ch=128", "Char ch=98",  "Char ch=63",
  };
  EXPECT_EQ(lines(), want);
}

TEST_F(SdlEvents, AltKeysAreSystemKeysAndTypeNothingButAltGrTypes) {
  // Text is pushed even with Alt held, so the expected list shows it dropped: sys=1, no ch and no
  // Char.
  key(SDL_KEYDOWN, SDL_SCANCODE_X, SDLK_x, KMOD_LALT, "x");
  // KMOD_MODE is AltGr: the press stays an ordinary key and its text, @ (64), comes through.
  key(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_MODE, "@");
  // F10 counts as a system key with no modifier held.
  key(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10, 0);
  std::vector<std::string> want = {"KeyDown vk=88 scan=45 sys=1", "KeyDown vk=81 scan=16 ch=64",
                                   "Char ch=64", "KeyDown vk=121 scan=68 sys=1"};
  EXPECT_EQ(lines(), want);
}

TEST_F(SdlEvents, MouseButtonsAndTheDoubleClickOnlyAsDoubleClick) {
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20);
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 10, 20);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 10, 20);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 11, 21);
  // buttons is the mask of what is still held after the event: left 1, right 2, middle 4. With
  // left and right down it is 3, this release leaves 2, and the middle press makes it 6.
  button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2, 11, 21);
  button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 3, 12, 22);  // a third click is a press again
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  SDL_PushEvent(&wheel);
  std::vector<std::string> want = {
      "MouseDown x=10 y=20 button=1 buttons=1",   "MouseUp x=10 y=20 button=1",
      "MouseDouble x=10 y=20 button=1 buttons=1", "MouseDown x=11 y=21 button=2 buttons=3",
      "MouseUp x=11 y=21 button=1 buttons=2",     "MouseDown x=12 y=22 button=4 buttons=6",
      "MouseWheel wheel=-2",
  };
  EXPECT_EQ(lines(), want);
  int x, y, b;
  // The position and mask outlast the drained events: the last button event was at x=12 with right
  // and middle held, 2 + 4 = 6.
  pointer_position(x, y, b);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(b, 6);
}

TEST_F(SdlEvents, WindowEventsAndCloseRequests) {
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  window_event(SDL_WINDOWEVENT_MINIMIZED);
  window_event(SDL_WINDOWEVENT_RESTORED);
  // Only the first of the two follows a Minimize, so the list holds a single Restore.
  window_event(SDL_WINDOWEVENT_RESTORED);  // restoring from maximised is no Restore
  window_event(SDL_WINDOWEVENT_EXPOSED);
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  window_event(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A window close and an application quit both arrive as Close, hence two at the end of the list.
  SDL_PushEvent(&quit);
  std::vector<std::string> want = {"Activate", "Minimize", "Restore", "Expose",
                                   "Deactivate", "Close", "Close"};
  EXPECT_EQ(lines(), want);
}

TEST_F(SdlEvents, WindowClipboardAndPresentOnTheDummyDriver) {
  int w, h;
  window_client_size(w, h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  EXPECT_TRUE(window_exists());
  std::vector<uint32_t> px(640 * 480, 0x00FF00);
  // The pitch is in bytes, 640 * 4 = 2560 a row; the last two arguments limit the update to a band
  // of rows.
  EXPECT_TRUE(present(px.data(), 640, 480, 640 * 4, 10, 20));
  // A pitch of 100 bytes cannot hold a row of 2560, so present must refuse it.
  EXPECT_FALSE(present(px.data(), 640, 480, 100));
  window_set_fullscreen(true);
  EXPECT_TRUE(window_fullscreen());
  EXPECT_TRUE(present(px.data(), 640, 480, 640 * 4));
  window_set_fullscreen(false);
  EXPECT_FALSE(window_fullscreen());
  window_client_size(w, h);
  EXPECT_EQ(w, 640);

  EXPECT_TRUE(clipboard_set_text("caf\xe9"));
  // SDL's clipboard holds UTF-8, so the single byte E9 has to survive conversion both ways.
  EXPECT_EQ(clipboard_text(), "caf\xe9");
  EXPECT_GT(desktop_mode().width, 0);
  const UsableArea usable = desktop_usable_area();
  EXPECT_LT(usable.left, usable.right);
  EXPECT_LT(usable.top, usable.bottom);
  EXPECT_FALSE(display_modes().empty());
  // The real clock runs; the counter is monotonic.
  int64_t a = counter();
  sleep_ms(2);
  EXPECT_GT(counter(), a);
  EXPECT_GT(counter_frequency(), 0);
  ASSERT_TRUE(audio_open());
  // 4410 mono samples at 44100 Hz last 100 ms, long enough to be playing still when asked right
  // after the start. The size is passed in bytes, hence times 2.
  std::vector<int16_t> pcm(4410, 1000);
  int v = voice_create(pcm.data(), pcm.size() * 2, 16, 1, 44100);
  EXPECT_GT(v, 0);
  voice_play(v);
  EXPECT_TRUE(voice_playing(v));
  audio_close();
  // A voice number from before the close must still be answerable, as not playing.
  EXPECT_FALSE(voice_playing(v));
}

// A script named by BRELLIES_INPUT is replayed as on the null backend: each event once
// its frame's presents are done, after what the window sent, and its answers before
// any box; a script that does not parse stops the start.
TEST(SdlReplay, ScriptedEventsComeAtTheirFramesAndAnswersBeforeBoxes) {
  TempDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string good = dir.write("good.txt",
                                     "MouseMove x=5 y=6\n"
                                     "frame 2\n"
                                     "KeyDown vk=0x41 scan=0x1E ch=97\n"
                                     "answer 7\n"
                                     "MouseDown x=7 y=8 button=1 buttons=1\n")
                                 .string();
  const std::string bad = dir.write("bad.txt", "frame 1\nMouseJump x=1\n").string();
  shutdown();
  setenv("BRELLIES_PLATFORM", "sdl", 1);
  setenv("BRELLIES_INPUT", bad.c_str(), 1);
  EXPECT_FALSE(init());
  setenv("BRELLIES_INPUT", good.c_str(), 1);
  ASSERT_TRUE(init());
  // The script is already loaded, and a later init() must not replay it.
  unsetenv("BRELLIES_INPUT");
  ASSERT_EQ(backend(), Backend::Sdl);
  ASSERT_TRUE(window_open("Replay", 64, 48, false, 0, 0));
  // Drains the queue but keeps just the kinds the script uses, since the window's own events are
  // mixed in.
  auto scripted = [] {
    std::vector<std::string> out;
    Event e;
    while (poll_event(e))
      if (e.type == EventType::KeyDown || e.type == EventType::MouseDown || e.type == EventType::MouseMove)
        out.push_back(event_to_script_line(e));
    return out;
  };
  EXPECT_EQ(scripted(), std::vector<std::string>{"MouseMove x=5 y=6"});
  std::vector<uint32_t> px(64 * 48, 0);
  ASSERT_TRUE(present(px.data(), 64, 48, 64 * 4));
  EXPECT_TRUE(scripted().empty());
  // The second present completes frame 2, making its key, answer and mouse press due.
  ASSERT_TRUE(present(px.data(), 64, 48, 64 * 4));
  Event e;  // a due event ends even an endless wait
  // Leaves the KeyDown in e and the MouseDown queued; the limit of 20 keeps other events from
  // prolonging the loop.
  for (int i = 0; i < 20 && wait_event(e, -1) && e.type != EventType::KeyDown;) ++i;
  EXPECT_EQ(event_to_script_line(e), "KeyDown vk=65 scan=30 ch=97");
  EXPECT_EQ(scripted(), std::vector<std::string>{"MouseDown x=7 y=8 button=1 buttons=1"});
  EXPECT_TRUE(key_held(0x41));
  // The script's answer 7 is returned as ANSWER_NO in place of a user's choice.
  EXPECT_EQ(message_box("Replay", "Keep it?", MessageButtons::YesNo, MessageIcon::Question), ANSWER_NO);
  shutdown();
  setenv("BRELLIES_PLATFORM", "null", 1);
  init();
}

}  // namespace
