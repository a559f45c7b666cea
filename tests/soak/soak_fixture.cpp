#include "tests/soak/soak_fixture.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include "brellies/files/bconfig.h"
#include "brellies/files/blevelfile.h"
#include "brellies/files/bplayer.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "quelso2/qerrwnd.h"
#include "quelso2/qlistbox.h"
#include "quelso2/qmenu.h"
#include "quelso2/qmsgwnd.h"

namespace soak {

namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// One key of the table: virtual key, scan code, E0 prefix, the character it types.
struct Key {
  int vk, scan;
  bool ext;
  uint8_t ch;
};

// Keys the screens answer: Esc, Enter, Space, Tab, Backspace, the arrows and the editing block,
// the function keys, and the modifiers.
const Key kKeys[] = {
    {27, 0x01, false, 27},   {13, 0x1C, false, 13},   {32, 0x39, false, 32},   {9, 0x0F, false, 9},
    {8, 0x0E, false, 8},     {0x25, 0x4B, true, 0},   {0x26, 0x48, true, 0},   {0x27, 0x4D, true, 0},
    {0x28, 0x50, true, 0},   {0x24, 0x47, true, 0},   {0x23, 0x4F, true, 0},   {0x21, 0x49, true, 0},
    {0x22, 0x51, true, 0},   {0x2D, 0x52, true, 0},   {0x2E, 0x53, true, 0},   {0x70, 0x3B, false, 0},
    {0x71, 0x3C, false, 0},  {0x72, 0x3D, false, 0},  {0x73, 0x3E, false, 0},  {0x74, 0x3F, false, 0},
    {0x75, 0x40, false, 0},  {0x76, 0x41, false, 0},  {0x77, 0x42, false, 0},  {0x78, 0x43, false, 0},
    {0x79, 0x44, false, 0},  {0x7A, 0x57, false, 0},  {0x7B, 0x58, false, 0},  {0x10, 0x2A, false, 0},
    {0x11, 0x1D, false, 0},  {0x12, 0x38, false, 0},  {0x13, 0x45, false, 0},  {0x90, 0x45, false, 0},
};

// Set-1 scan codes of the letters A to Z and the digits 0 to 9.
const int kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                             0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
const int kDigitScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};

// Signs typed with their keys: the ones file names and paths treat specially among them.
const Key kSigns[] = {{0xBE, 0x34, false, '.'}, {0xBF, 0x35, false, '/'}, {0xDC, 0x2B, false, '\\'},
                      {0xBD, 0x0C, false, '-'}, {0xBA, 0x27, false, ':'}, {0xDE, 0x28, false, '"'},
                      {0x38, 0x09, false, '*'}, {0xBF, 0x35, false, '?'}, {0xBC, 0x33, false, '<'},
                      {0xDC, 0x2B, false, '|'}, {0x37, 0x08, false, '&'}, {0x33, 0x04, false, '#'},
                      {0x35, 0x06, false, '%'}, {0xDB, 0x1A, false, '['}, {0xC0, 0x29, false, '~'}};

// Error windows the game is meant to show in a case random play can reach.
bool allowed_error(const ErrorWindow& e) {
  // A desktop smaller than the window: the main menu's notice before it switches to full screen.
  if (e.kind == "message box" && e.text.find("The windows resolution is too small") != std::string::npos) return true;
  return false;
}

// The runtime-error and release-error reports, recorded and then ignored as Ignore & Continue
// would (a random click on Fatal would end the run without telling what went wrong).
std::vector<ErrorWindow>*& error_sink() {
  static std::vector<ErrorWindow>* sink = nullptr;
  return sink;
}
void record_runtime_error(const MZSTRING& text) {
  runtime_error_log().push_back(text.str());
  if (error_sink()) error_sink()->push_back({"runtime error", text.str()});
}
// Set once the budget is spent: windows are then answered at once, as a user leaving would.
bool& leaving_now() {
  static bool leaving = false;
  return leaving;
}
MZINTEGER message_window(MZINTEGER wx, MZINTEGER wy, const MZSTRING& a, const MZSTRING& b, const MZSTRING& c,
                         const MZSTRING& d, const MZSTRING& e) {
  if (a.str().rfind("/hError Occured", 0) == 0) {
    if (error_sink()) error_sink()->push_back({"release error", b.str()});
    return 1;
  }
  if (leaving_now()) return (a + c).str().find("Don't Save") != std::string::npos ? 2 : 999;
  return MESSAGEWINDOW5(wx, wy, a, b, c, d, e);
}
RandomInput*& current_input() {
  static RandomInput* input = nullptr;
  return input;
}
void minimised_wait() {
  if (current_input()) current_input()->flush();
  // The program minimised itself (it opened something on the desktop): the user comes back.
  if (platform::window_minimized()) {
    platform::Event e;
    e.type = platform::EventType::Restore;
    platform::null::deliver_event(e);
  }
}

// Puts the recorders in place of the toolkit's windows once the start-up has installed them.
void hook_error_windows() {
  if (QRUNTIMEERRORP != record_runtime_error) QRUNTIMEERRORP = record_runtime_error;
  if (QMESSAGEWND5P == MESSAGEWINDOW5) QMESSAGEWND5P = message_window;
  // Real windows, menus and lists: they take the random input too.
  MESSAGERESPONDERP = nullptr;
  QMENURESPONDERP = nullptr;
  QLISTBOXRESPONDERP = nullptr;
  winshell_minimised_wait_hook = minimised_wait;
}

// The variable NAME as a decimal or 0x-hexadecimal number filling its whole text, from LEAST to
// MOST; any other text throws, so that the test fails saying so rather than runs some other count.
uint64_t number_variable(const char* name, const char* text, uint64_t least, uint64_t most, const char* what) {
  const std::string_view t(text);
  const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
  const std::string_view digits = hex ? t.substr(2) : t;
  uint64_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || n < least || n > most)
    throw std::invalid_argument(std::string(name) + "=" + text + ": not " + what);
  return n;
}

}  // namespace

long long frame_budget() {
  const auto frames = [](const char* name, const char* v) {
    return static_cast<long long>(
        number_variable(name, v, 1, std::numeric_limits<long long>::max(), "a frame count from 1 up"));
  };
  if (const char* v = env("BRELLIES_SOAK_FRAMES")) return frames("BRELLIES_SOAK_FRAMES", v);
  if (env("BRELLIES_CI")) return kCiRun;
  if (const char* v = env("BRELLIES_SOAK_DEFAULT_FRAMES")) return frames("BRELLIES_SOAK_DEFAULT_FRAMES", v);
  return kLongRun;
}

uint64_t soak_seed(const std::string& test_name) {
  if (const char* v = env("BRELLIES_SOAK_SEED"))
    return number_variable("BRELLIES_SOAK_SEED", v, 0, std::numeric_limits<uint64_t>::max(), "a seed");
  if (env("BRELLIES_CI")) return std::hash<std::string>{}(test_name) & 0xFFFFFFFFu;
  return std::random_device{}() & 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- input

void RandomInput::deliver(const platform::Event& e) { platform::null::deliver_event(e); }

void RandomInput::frame(long long n) {
  frame_due(n);
  generate(n);
}

void RandomInput::frame_due(long long n) {
  // Releases due now, in the order they were planned.
  for (size_t i = 0; i < due_.size();) {
    if (due_[i].frame <= n) {
      const platform::Event e = due_[i].event;
      due_.erase(due_.begin() + long(i));
      if (e.type == platform::EventType::MouseUp) {
        if (!(buttons_ & e.button)) continue;
        buttons_ &= ~e.button;
      }
      if (e.type == platform::EventType::KeyUp) {
        if (!keys_held_.count(e.vk)) continue;
        keys_held_.erase(e.vk);
      }
      platform::Event out = e;
      if (out.type == platform::EventType::MouseUp) {
        out.x = x_;
        out.y = y_;
        out.buttons = buttons_;
      }
      deliver(out);
    } else {
      ++i;
    }
  }
}

void RandomInput::generate(long long n) {
  if (chance(p_.move)) move(n);
  if (chance(p_.press)) press(n);
  if (chance(p_.wheel)) {
    platform::Event e;
    e.type = platform::EventType::MouseWheel;
    e.wheel = chance(0.5) ? 1 : -1;
    deliver(e);
  }
  if (chance(p_.key)) key(n);
  if (chance(p_.typing)) type(n);
  if (chance(p_.window)) window(n);
  if (chance(p_.close)) {
    platform::Event e;
    e.type = platform::EventType::Close;
    deliver(e);
  }
}

void RandomInput::flush() {
  for (Due& d : due_) d.frame = 0;
  frame_due(0);
}

void RandomInput::release_all(long long n) {
  for (Due& d : due_) d.frame = n;
  frame_due(n);
}

void RandomInput::move(long long n) {
  (void)n;
  if (chance(p_.jerk)) {
    // A sweep: far across in one frame (throws a held ball, drags a bar).
    x_ = chance(0.5) ? p_.x0 : p_.x1;
    y_ = between(p_.y0, p_.y1);
  } else if (chance(0.3)) {
    x_ = between(p_.x0, p_.x1);
    y_ = between(p_.y0, p_.y1);
  } else {
    x_ = std::clamp(x_ + between(-25, 25), p_.x0, p_.x1);
    y_ = std::clamp(y_ + between(-25, 25), p_.y0, p_.y1);
  }
  // Now and then outside the area, or outside the picture while a button is held.
  if (chance(0.02)) {
    x_ = between(-30, 669);
    y_ = between(-30, 509);
    if (!buttons_) {
      x_ = std::clamp(x_, 0, 639);
      y_ = std::clamp(y_, 0, 479);
    }
  }
  platform::Event e;
  e.type = platform::EventType::MouseMove;
  e.x = x_;
  e.y = y_;
  e.buttons = buttons_;
  deliver(e);
  if (chance(0.005)) {
    platform::Event leave;
    leave.type = platform::EventType::MouseLeave;
    deliver(leave);
  }
}

void RandomInput::press(long long n) {
  const int roll = between(0, 99);
  const int button = roll < 80 ? 1 : roll < 95 ? 2 : 4;
  if (buttons_ & button) return;
  buttons_ |= button;
  platform::Event e;
  e.type = platform::EventType::MouseDown;
  e.x = x_;
  e.y = y_;
  e.button = button;
  e.buttons = buttons_;
  deliver(e);
  platform::Event up = e;
  up.type = platform::EventType::MouseUp;
  // Mostly a click; now and then a long hold (drags, held arrows, fire).
  const int hold = chance(0.15) ? between(5, 60) : between(0, 3);
  later(n + hold, up);
  if (hold <= 1 && chance(0.15)) {
    // The second press of a double click.
    platform::Event dbl = e;
    dbl.type = platform::EventType::MouseDouble;
    later(n + hold + 1, dbl);
  }
}

void RandomInput::key(long long n) {
  const Key& k = kKeys[size_t(between(0, int(std::size(kKeys)) - 1))];
  if (keys_held_.count(k.vk)) return;
  // Alt makes a system key.
  const bool sys = k.vk == 0x12 || keys_held_.count(0x12) || k.vk == 0x79;
  platform::Event e;
  e.type = platform::EventType::KeyDown;
  e.vk = k.vk;
  e.scancode = k.scan;
  e.extended = k.ext;
  e.system = sys;
  e.ch = sys ? 0 : k.ch;
  deliver(e);
  if (e.ch) {
    platform::Event c;
    c.type = platform::EventType::Char;
    c.ch = e.ch;
    deliver(c);
  }
  keys_held_.insert(k.vk);
  // Modifiers stay down a while so they meet other keys; a few presses repeat.
  const bool modifier = k.vk >= 0x10 && k.vk <= 0x12;
  const int hold = modifier ? between(3, 40) : chance(0.05) ? between(20, 50) : between(1, 3);
  if (!modifier && hold > 20)
    for (long long r = n + 15; r < n + hold; r += 3) {
      platform::Event rep = e;
      rep.repeat = true;
      later(r, rep);
    }
  platform::Event up;
  up.type = platform::EventType::KeyUp;
  up.vk = k.vk;
  up.scancode = k.scan;
  up.extended = k.ext;
  up.system = sys;
  later(n + hold, up);
}

void RandomInput::type(long long n) {
  Key k{0, 0, false, 0};
  const int roll = between(0, 99);
  if (roll < 55) {
    const int i = between(0, 25);
    const bool shift = keys_held_.count(0x10) > 0;
    k = {0x41 + i, kLetterScan[i], false, uint8_t((shift ? 'A' : 'a') + i)};
  } else if (roll < 75) {
    const int i = between(0, 9);
    k = {0x30 + i, kDigitScan[i], false, uint8_t('0' + i)};
  } else if (roll < 93) {
    k = kSigns[size_t(between(0, int(std::size(kSigns)) - 1))];
  } else {
    // A character of the code page's upper half, as a keyboard layout types it.
    k = {0, 0, false, uint8_t(between(128, 255))};
  }
  if (k.vk && keys_held_.count(k.vk)) return;
  if (keys_held_.count(0x11) || keys_held_.count(0x12)) k.ch = 0;  // Ctrl and Alt type nothing
  platform::Event e;
  e.type = platform::EventType::KeyDown;
  e.vk = k.vk;
  e.scancode = k.scan;
  e.system = keys_held_.count(0x12) > 0;
  e.ch = k.ch;
  if (k.vk) deliver(e);
  if (k.ch) {
    platform::Event c;
    c.type = platform::EventType::Char;
    c.ch = k.ch;
    deliver(c);
  }
  if (!k.vk) return;
  keys_held_.insert(k.vk);
  platform::Event up;
  up.type = platform::EventType::KeyUp;
  up.vk = k.vk;
  up.scancode = k.scan;
  up.system = e.system;
  later(n + between(1, 3), up);
}

void RandomInput::window(long long n) {
  platform::Event e;
  switch (between(0, 6)) {
    case 0:
      e.type = platform::EventType::Deactivate;
      deliver(e);
      e.type = platform::EventType::Activate;
      later(n + between(1, 30), e);
      break;
    case 1:
      e.type = platform::EventType::Minimize;
      deliver(e);
      e.type = platform::EventType::Restore;
      later(n + between(1, 30), e);
      break;
    case 2:
      e.type = platform::EventType::Move;
      e.x = between(-100, 900);
      e.y = between(-50, 700);
      deliver(e);
      break;
    case 3:
      e.type = platform::EventType::DisplayChange;
      e.width = chance(0.7) ? 1024 : 800;
      e.height = e.width == 1024 ? 768 : 600;
      e.bpp = 32;
      deliver(e);
      break;
    default:
      e.type = platform::EventType::Expose;
      deliver(e);
      break;
  }
}

// ---------------------------------------------------------------- fixture

void Soak::SetUp() {
  GameProgram::SetUp();
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  seed_ = soak_seed(std::string(info->test_suite_name()) + "." + info->name());
  budget_ = frame_budget();
  std::cout << "soak seed " << seed_ << ", " << budget_ << " frames (" << replay() << ")" << std::endl;
  RecordProperty("soak_seed", std::to_string(seed_));
  make_program_folder();
  error_sink() = &errors;
}

void Soak::TearDown() {
  error_sink() = nullptr;
  GameProgram::TearDown();
}

std::string Soak::replay() const {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return "replay: BRELLIES_SOAK_SEED=" + std::to_string(seed_) + " BRELLIES_SOAK_FRAMES=" + std::to_string(budget_) +
         " tests/test_soak --gtest_filter=" + info->test_suite_name() + "." + info->name();
}

void Soak::make_program_folder() {
  const fs::path built(BRELLIES_BINARY_DIR);
  const fs::path home = home_.path();
  fs::copy(built / "data", home / "data", fs::copy_options::recursive);
  fs::create_directories(home / "data" / "Brellies" / "levels");
  fs::create_directories(home / "data" / "Brellies" / "players");
  fs::remove(home / "data" / "Brellies" / "acfg.cfg");
  fs::create_symlink(built / "fonts", home / "fonts");
  MAINDIR = MZSTRING(home_.internal());
}

void Soak::store_player(const std::string& name, const std::string& password, int64_t entry) {
  MAINDIR = MZSTRING(home_.internal());
  make_empty_player();
  PLAYERNAME = name;
  PLAYERNAME2 = password;
  SCORE2 = entry;
  PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
  PLAYERFILENAME = name + ".qpla";
  ASSERT_EQ(SAVEPLAYER(), 0);
  gameprogram::reset_all_units();
  MAINDIR = MZSTRING(home_.internal());
}

// The soak's step at each frame presented, with the frame's number (the count including it).
std::function<void(long long)>& frame_hook() {
  static std::function<void(long long)> hook;
  return hook;
}
void on_present() {
  if (frame_hook()) frame_hook()(platform::null::frame_count() + 1);
}

// What the executable does before the program's start-up.
void start_as_main() {
  const MZSTRING folder = MAINDIR;
  reg_startup();
  MAINDIR = folder;  // the program folder is the test's, not the test program's
  install_toolkit_windows();
  hook_error_windows();
}

// Calls ENTRY with the program's argv: its name, then ARGS.
template <typename Entry>
void with_argv(const std::vector<std::string>& args, Entry entry) {
  std::vector<std::string> owned = {"brellies"};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  entry(int(argv.size()), argv.data());
}

void Soak::startup(const std::vector<std::string>& args) {
  start_as_main();
  with_argv(args, program_startup);
  hook_error_windows();
}

void Soak::run_program_main(const std::vector<std::string>& args) {
  start_as_main();
  with_argv(args, program_main);
}

void Soak::soak(const Profile& profile, const std::function<void()>& round, long long frames) {
  const long long total = frames < 0 ? budget_ : frames;
  const long long end = frames_run + total;
  input_ = std::make_unique<RandomInput>(seed_ ^ (uint64_t(rounds) * 0x9E3779B97F4A7C15ull), profile);
  current_input() = input_.get();
  bool stop = false;
  while (frames_run < end && !stop && !HasFatalFailure()) {
    // A fresh start, as a new process would have it; the files under the program folder stay.
    gameprogram::reset_all_units();
    platform::null::reset();
    platform::null::set_display_modes({{1024, 768, 32, 60}, {640, 480, 32, 60}});
    platform::null::set_real_opener(false);
    // The game's generator is seeded from the clock at start: the soak's seed picks the time.
    platform::null::set_time(100.0 + double(seed_ % 100000) + double(rounds));
    MAINDIR = MZSTRING(home_.internal());
    ASSERT_TRUE(platform::set_working_folder(home_.internal()));
    round_left_ = end - frames_run;
    frame_hook() = [this](long long n) {
      hook_error_windows();
      if (n < round_left_) {
        input_->frame(n);
        return;
      }
      // The budget is spent: the screen is asked to end as a user would, by close requests
      // and Esc. (An exception cannot end it from here: the toolkit takes failures of its
      // present as a lost display.)
      const long long k = n - round_left_;
      leaving_now() = true;
      if (k == 0) input_->release_all(n);
      platform::Event e;
      if (k % 8 == 0) e.type = platform::EventType::Close;
      if (k % 8 == 4 || k % 8 == 6) {
        e.type = k % 8 == 4 ? platform::EventType::KeyDown : platform::EventType::KeyUp;
        e.vk = 27;
        e.scancode = 1;
        e.ch = k % 8 == 4 ? 27 : 0;
      }
      if (e.type != platform::EventType::None) platform::null::deliver_event(e);
      if (k >= kLeaveFrames) {
        std::cout << "FAILED: the screen did not end within " << kLeaveFrames
                  << " frames of close requests and Esc (" << replay() << ")" << std::endl;
        std::_Exit(1);
      }
    };
    platform::null::set_present_observer(on_present);
    ++rounds;
    leaving_now() = false;
    try {
      round();
    } catch (const gameprogram::ProgramEnded& e) {
      ++program_ends;
      EXPECT_EQ(e.code, 0) << "the program ended with code " << e.code << " (" << replay() << ")";
    } catch (const EMZ8EXCEPTION& e) {
      ADD_FAILURE() << "the library's error ended the run: " << e.what() << " (" << replay() << ")";
      stop = true;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "an exception ended the run: " << e.what() << " (" << replay() << ")";
      stop = true;
    }
    platform::null::set_present_observer(nullptr);
    frame_hook() = nullptr;
    leaving_now() = false;
    // A round that ends before its first frame would never end.
    const long long shown = std::max(platform::null::frame_count(), 1LL);
    frames_run += shown;
    collect_round_records();
    check_data_files();
  }
  current_input() = nullptr;
  examine();
}

void Soak::collect_round_records() {
  for (const platform::null::ShownMessage& m : platform::null::shown_messages())
    errors.push_back({"message box", m.caption + ": " + m.text});
  for (const std::string& t : platform::null::opened_targets()) opened.push_back(t);
}

void Soak::examine() {
  for (const ErrorWindow& e : errors)
    if (!allowed_error(e)) ADD_FAILURE() << "an error window was met: " << e.kind << ": " << e.text << " (" << replay() << ")";
  // Nothing was started: the opener is off on the null backend and only records what it was given.
  std::set<std::string> allowed = allowed_targets;
  allowed.insert("https://brellies.example.org/");
  allowed.insert((home_.path() / "data" / "Brellies" / "levels").string() + "/");
  for (const std::string& t : opened)
    EXPECT_TRUE(allowed.count(t)) << "the desktop was asked to open " << t << " (" << replay() << ")";
  std::cout << "soak: " << frames_run << " frames in " << rounds << " rounds, " << program_ends << " program ends, "
            << opened.size() << " opener requests, " << errors.size() << " error windows" << std::endl;
}

void Soak::check_data_files() {
  gameprogram::reset_all_units();
  MAINDIR = MZSTRING(home_.internal());
  const fs::path game = home_.path() / "data" / "Brellies";
  // The settings: a damaged file would be dropped by its loader.
  if (fs::exists(game / "acfg.cfg")) {
    LOADCONFIG();
    EXPECT_TRUE(fs::exists(game / "acfg.cfg")) << "the settings file no longer loads (" << replay() << ")";
  }
  const auto windows_before = message_window_log().size();
  std::error_code ec;
  for (const fs::directory_entry& f : fs::directory_iterator(game / "players", ec)) {
    if (f.path().extension() != ".qpla") continue;
    gameprogram::reset_all_units();
    MAINDIR = MZSTRING(home_.internal());
    PLAYERPATH = MAINDIR + "data\\Brellies\\players\\";
    PLAYERFILENAME = MZSTRING(platform::from_host_path(f.path().filename().string()));
    EXPECT_EQ(LOADPLAYER(), 0) << "the player file " << f.path() << " no longer loads (" << replay() << ")";
  }
  for (const char* folder : {"levels", "camp"})
    for (const fs::directory_entry& f : fs::directory_iterator(game / folder, ec)) {
      const std::string ext = f.path().extension().string();
      if (ext != ".qlev" && ext != ".qfx") continue;
      EXPECT_TRUE(load_map(MAINDIR + "data\\Brellies\\" + folder + "\\",
                           MZSTRING(platform::from_host_path(f.path().filename().string()))))
          << "the level file " << f.path() << " no longer loads (" << replay() << ")";
    }
  for (size_t i = windows_before; i < message_window_log().size(); ++i)
    ADD_FAILURE() << "reading the data files met a window: " << message_window_log()[i] << " (" << replay() << ")";
  gameprogram::reset_all_units();
}

}  // namespace soak
