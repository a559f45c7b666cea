// The headless backend: no window, no device, a virtual clock, scripted input,
// captured frames and recorded sounds, message boxes and opener calls.
#include "platform/internal.h"
#include "platform/null/null_controls.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform {

namespace {

constexpr int64_t kFreq = 1000000000;  // the virtual counter counts nanoseconds
constexpr int64_t kReadStep = 1000;    // each read moves the clock 1 us, so busy-waits end

struct NullState {
  int64_t now = 0;
  bool window = false, fullscreen = false, minimized = false, active = false;
  std::string title;
  int x = 0, y = 0, w = 0, h = 0;
  Cursor cursor = Cursor::Arrow;
  bool cursor_shown = true;
  bool confined = false;
  int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  std::vector<DisplayMode> modes;
  std::vector<uint32_t> last;
  int last_w = 0, last_h = 0;
  bool capture_pending = false;  // a frame presented since last.bmp was written
  bool keep = false;
  std::vector<std::vector<uint32_t>> kept;
  std::vector<null::PlayedSound> played;
  std::vector<null::ShownMessage> messages;
  std::vector<int> answers;
  size_t next_answer = 0;
  std::vector<std::string> opened;
  std::string clipboard;
  std::vector<ScriptEvent> script;
  size_t next_event = 0;
  bool audio = false;
  bool real_opener = false;
  int beeps = 0;
  JoystickState joystick;
  bool usable_set = false;  // a scripted usable area; else the whole desktop mode
  UsableArea usable;
  void (*present_observer)() = nullptr;
};

NullState g;

// Whether the program reads presented frames (last_frame); a reset leaves it.
bool g_frames_read = false;

// Screenshots on request (BRELLIES_CAPTURE, BRELLIES_CAPTURE_EVERY), read at start;
// a reset of the recorded state leaves them.
struct Capture {
  std::string dir;       // host folder; empty: no capture
  long long every = 0;   // every Nth frame as frame-NNNNNN.bmp; 0: only last.bmp
  long long limit = 0;   // frame files written at most, so a run cannot fill the disk
  long long written = 0; // frame files written so far
  bool at_exit = false;  // the exit handler is installed
};
Capture g_capture;
constexpr long long kDefaultCaptureLimit = 2000;

// Exit statuses of a headless run that ends by itself.
constexpr int kExitStuck = 3;          // still running after the Close posted at the script's end
constexpr int kExitCaptureFailed = 4;  // a captured frame could not be written

// A run on a BRELLIES_INPUT script ends by itself: once the script is used up
// (whether or not a Close was among its events: a window may have taken that one),
// Close is posted close_after frames later and again every kRepostFrames frames, and
// a program still running kStuckFrames frames after the first posted one is ended.
struct ScriptEnd {
  std::string path;             // the script; empty: no end (tests load their own)
  long long close_after = 0;    // frames from the script's end to the posted Close
  long long used_up = -1;       // the frame its last event was delivered in
  long long posted = -1;        // the frame the first Close was posted in
  long long reposted = -1;      // the frame the latest Close was posted in
};
constexpr long long kDefaultCloseAfter = 6000;  // 100 s at 60 frames a second
constexpr long long kRepostFrames = 60;
constexpr long long kStuckFrames = 300;
ScriptEnd g_end;

// A 24-bit bottom-up BMP of a width x height XRGB8888 picture.
bool write_bmp(const std::string& host_path, const std::vector<uint32_t>& px, int w, int h) {
  if (w <= 0 || h <= 0 || px.size() < (size_t)w * (size_t)h) return false;
  uint32_t row = (uint32_t)((w * 3 + 3) & ~3);
  uint32_t data = row * (uint32_t)h;
  std::vector<uint8_t> out(54 + data, 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = (uint8_t)(v >> (8 * i));
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + data);
  put32(10, 54);
  put32(14, 40);
  put32(18, (uint32_t)w);
  put32(22, (uint32_t)h);
  out[26] = 1;
  out[28] = 24;
  put32(34, data);
  for (int y = 0; y < h; ++y) {
    uint8_t* dst = out.data() + 54 + (size_t)(h - 1 - y) * row;
    for (int x = 0; x < w; ++x) {
      uint32_t p = px[(size_t)y * (size_t)w + (size_t)x];
      dst[x * 3 + 0] = (uint8_t)p;
      dst[x * 3 + 1] = (uint8_t)(p >> 8);
      dst[x * 3 + 2] = (uint8_t)(p >> 16);
    }
  }
  // Never through a link planted at the name: the link is replaced.
  return write_host_file(host_path, out.data(), out.size());
}

// A frame that cannot be written ends the run at once: the pictures are what it is for.
void capture_write(const std::string& name) {
  std::string path = g_capture.dir + "/" + name;
  if (write_bmp(path, g.last, g.last_w, g.last_h)) return;
  std::fprintf(stderr, "BRELLIES_CAPTURE: cannot write %s\n", path.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(kExitCaptureFailed);
}

// Called for each frame presented (number: the count including this one).
void capture_presented(long long number) {
  if (g_capture.dir.empty()) return;
  g.capture_pending = true;
  if (g_capture.every <= 0 || number % g_capture.every != 0) return;
  if (g_capture.written >= g_capture.limit) {
    if (g_capture.written++ == g_capture.limit)
      std::fprintf(stderr,
                   "BRELLIES_CAPTURE: %lld frame files written, the limit (BRELLIES_CAPTURE_LIMIT); "
                   "no more are written, last.bmp still is\n",
                   g_capture.limit);
    return;
  }
  ++g_capture.written;
  char name[40];
  std::snprintf(name, sizeof name, "frame-%06lld.bmp", number);
  capture_write(name);
}

// Writes last.bmp once per frame presented since it was last written.
void capture_last() {
  if (g_capture.dir.empty() || !g.capture_pending) return;
  g.capture_pending = false;
  capture_write("last.bmp");
}

bool capture_start() {
  const char* dir = std::getenv("BRELLIES_CAPTURE");
  const char* every = std::getenv("BRELLIES_CAPTURE_EVERY");
  const char* limit = std::getenv("BRELLIES_CAPTURE_LIMIT");
  g_capture.dir.clear();
  g_capture.every = 0;
  g_capture.written = 0;
  if (!dir || !*dir) {
    for (const char* name : {"BRELLIES_CAPTURE_EVERY", "BRELLIES_CAPTURE_LIMIT"}) {
      const char* v = std::getenv(name);
      if (v && *v) {
        std::fprintf(stderr, "%s needs BRELLIES_CAPTURE (the folder to write to)\n", name);
        return false;
      }
    }
    return true;
  }
  long long n = 0;
  if (every && *every && (!detail::parse_int(every, n) || n < 1 || n > 1000000000)) {
    std::fprintf(stderr, "BRELLIES_CAPTURE_EVERY=%s: not a frame count from 1 up\n", every);
    return false;
  }
  long long most = kDefaultCaptureLimit;
  if (limit && *limit && (!detail::parse_int(limit, most) || most < 0 || most > 1000000000)) {
    std::fprintf(stderr, "BRELLIES_CAPTURE_LIMIT=%s: not a file count from 0 up\n", limit);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "BRELLIES_CAPTURE=%s: not a folder that can be made\n", dir);
    return false;
  }
  // The program may change its working folder later; the folder stays the one named at start.
  g_capture.dir = std::filesystem::absolute(dir, ec).string();
  if (ec) g_capture.dir = dir;
  g_capture.every = n;
  g_capture.limit = most;
  if (!g_capture.at_exit) {
    g_capture.at_exit = true;
    std::atexit(capture_last);  // a program that ends without shutdown
  }
  return true;
}

std::vector<DisplayMode> default_modes() {
  return {detail::default_desktop_mode(), {640, 480, 32, 60}, {800, 600, 32, 60},
          {1024, 768, 32, 60}};
}

// Window state follows the scripted window events, as a real window's would.
void apply(const Event& e) {
  switch (e.type) {
    case EventType::Activate: g.active = true; break;
    case EventType::Deactivate: g.active = false; break;
    case EventType::Minimize: g.minimized = true; break;
    case EventType::Restore: g.minimized = false; break;
    case EventType::Move: g.x = e.x; g.y = e.y; break;
    case EventType::Resize: g.w = e.width; g.h = e.height; break;
    case EventType::DisplayChange:
      if (e.width > 0 && e.height > 0) {
        if (g.modes.empty()) g.modes = default_modes();
        g.modes[0] = DisplayMode{e.width, e.height, e.bpp > 0 ? e.bpp : 32, g.modes[0].refresh};
      }
      break;
    default: break;
  }
}

// Replaces the scripted events; the answers not used yet stay queued before the new ones.
void use_script(InputScript&& script) {
  g.script = std::move(script.events);
  g.next_event = 0;
  g.answers.erase(g.answers.begin(), g.answers.begin() + (long)g.next_answer);
  g.next_answer = 0;
  g.answers.insert(g.answers.end(), script.answers.begin(), script.answers.end());
}

bool script_end_start(const char* input) {
  const char* after = std::getenv("BRELLIES_INPUT_CLOSE_AFTER");
  g_end = ScriptEnd{};
  if (!input || !*input) {
    if (after && *after) {
      std::fprintf(stderr, "BRELLIES_INPUT_CLOSE_AFTER needs BRELLIES_INPUT (the script to follow)\n");
      return false;
    }
    return true;
  }
  long long n = kDefaultCloseAfter;
  if (after && *after && (!detail::parse_int(after, n) || n < 0 || n > 1000000000)) {
    std::fprintf(stderr, "BRELLIES_INPUT_CLOSE_AFTER=%s: not a frame count from 0 up\n", after);
    return false;
  }
  g_end.path = input;
  g_end.close_after = n;
  return true;
}

// Called on each poll with the events of the frame delivered.
void script_end_poll(long long frame) {
  if (g_end.path.empty() || g.next_event < g.script.size()) return;
  if (g_end.used_up < 0) g_end.used_up = frame;
  if (frame < g_end.used_up + g_end.close_after) return;
  if (g_end.posted >= 0 && frame < g_end.reposted + kRepostFrames) return;
  if (g_end.posted < 0) {
    g_end.posted = frame;
    std::fprintf(stderr,
                 "input script %s: used up; Close posted at frame %lld, and again every %lld frames "
                 "while the program runs\n",
                 g_end.path.c_str(), frame, kRepostFrames);
  }
  g_end.reposted = frame;
  Event e;
  e.type = EventType::Close;
  detail::queue_push(e);
}

// Called on each frame of the timeline, presented or passed (number: the count including this one).
void script_end_frame(long long number) {
  if (g_end.posted < 0 || number < g_end.posted + kStuckFrames) return;
  std::fprintf(stderr,
               "input script %s: the program was still running %lld frames after the Close posted "
               "at frame %lld; ended\n",
               g_end.path.c_str(), kStuckFrames, g_end.posted);
  capture_last();
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(kExitStuck);
}

bool start() {
  if (g.modes.empty()) g.modes = default_modes();
  if (!capture_start()) return false;
  const char* input = std::getenv("BRELLIES_INPUT");
  if (!script_end_start(input)) return false;
  if (input && *input) {
    std::string error;
    if (!null::load_script_file(input, &error)) {
      std::fprintf(stderr, "input script %s: %s\n", input, error.c_str());
      return false;
    }
  }
  return true;
}

void stop() {
  capture_last();
  g.window = false;
  g.audio = false;
  detail::mixer_reset();
}

bool window_open(std::string_view title, int w, int h, bool fs, int x, int y) {
  g.window = true;
  g.title = std::string(title);
  g.w = w;
  g.h = h;
  g.fullscreen = fs;
  if (!fs) {
    g.x = x;
    g.y = y;
  }
  g.minimized = false;
  g.active = true;
  return true;
}

void window_close() {
  g.window = false;
  g.active = false;
  g.confined = false;
}

bool window_exists() { return g.window; }
void window_set_fullscreen(bool fs) { g.fullscreen = g.window && fs; }
bool window_fullscreen() { return g.window && g.fullscreen; }
void window_set_title(std::string_view t) { g.title = std::string(t); }
void window_set_position(int x, int y) {
  if (!g.fullscreen) {
    g.x = x;
    g.y = y;
  }
}
void window_position(int& x, int& y) {
  x = g.fullscreen ? 0 : g.x;
  y = g.fullscreen ? 0 : g.y;
}
void window_client_size(int& w, int& h) {
  w = g.window ? g.w : 0;
  h = g.window ? g.h : 0;
}
void window_minimize() {
  if (g.window) {
    g.minimized = true;
    g.active = false;
  }
}
void window_restore() {
  if (g.window) {
    g.minimized = false;
    g.active = true;
  }
}
bool window_minimized() { return g.window && g.minimized; }
bool window_active() { return g.window && g.active; }
FrameMetrics frame_metrics() { return FrameMetrics{0, 0, 0}; }

DisplayMode desktop_mode() { return g.modes.empty() ? detail::default_desktop_mode() : g.modes[0]; }
UsableArea desktop_usable_area() {
  if (g.usable_set) return g.usable;
  const DisplayMode m = desktop_mode();
  return UsableArea{0, 0, m.width, m.height};
}
std::vector<DisplayMode> display_modes() { return g.modes.empty() ? default_modes() : g.modes; }

// Takes the presented frame for its readers (last_frame, keep_frames, the capture).
void take_frame(const uint32_t* px, int w, int h, int pitch, int first, int last, long long number) {
  // Like a window, the frame keeps its unchanged rows: only the changed ones
  // are taken, unless the frame's size is new.
  // Nothing reads the frame: no copy. The next frame that is read is then taken whole.
  if (!g_frames_read && !g.keep && g_capture.dir.empty()) {
    g.last_w = g.last_h = 0;
    return;
  }
  if (g.last_w != w || g.last_h != h || g.last.size() != (size_t)w * (size_t)h) {
    g.last.assign((size_t)w * (size_t)h, 0);
    first = 0;
    last = h - 1;
  }
  for (int row = first; row <= last; ++row) {
    const uint32_t* src = reinterpret_cast<const uint32_t*>(
        reinterpret_cast<const uint8_t*>(px) + (size_t)row * (size_t)pitch);
    std::copy(src, src + w, g.last.begin() + (size_t)row * (size_t)w);
  }
  g.last_w = w;
  g.last_h = h;
  if (g.keep) g.kept.push_back(g.last);
  capture_presented(number);
}

bool present(const uint32_t* px, int w, int h, int pitch, int first, int last) {
  const long long number = detail::frames_presented() + 1;  // this frame's, counted from 1
  take_frame(px, w, h, pitch, first, last, number);
  script_end_frame(number);  // whether or not anything reads the frame
  if (g.present_observer) g.present_observer();
  return true;
}

void pump() {
  long long frame = detail::frames_presented();
  while (g.next_event < g.script.size() && g.script[g.next_event].frame <= frame) {
    const Event& e = g.script[g.next_event].event;
    apply(e);
    detail::queue_push(e);
    ++g.next_event;
  }
  script_end_poll(frame);
}

// The first 1/60 s blank after NOW: blanks fall at k / 60 s, k * 50,000,000 / 3 ns.
int64_t next_blank(int64_t now) {
  const int64_t k = now * 3 / 50000000 + 1;
  return (k * 50000000 + 2) / 3;
}

// A minimised window presents nothing, so a script's frames would never come while it is: a wait
// for input then lasts to the next blank at most and passes a frame there, so that the script goes
// on (its Restore arrives, and the Close of a script used up).
void wait_input(int timeout_ms) {
  if (g.window && g.minimized && timeout_ms != 0) {
    const int64_t blank = next_blank(g.now);
    if (timeout_ms < 0 || g.now + (int64_t)timeout_ms * 1000000 >= blank) {
      g.now = blank;
      script_end_frame(detail::pass_frame());
      return;
    }
  }
  if (timeout_ms > 0) g.now += (int64_t)timeout_ms * 1000000;
}

void set_cursor(Cursor c) { g.cursor = c; }
void show_cursor(bool s) { g.cursor_shown = s; }
void confine_pointer(int x0, int y0, int x1, int y1) {
  g.confined = true;
  g.cx0 = x0;
  g.cy0 = y0;
  g.cx1 = x1;
  g.cy1 = y1;
}
void release_pointer() { g.confined = false; }
bool pointer_confined() { return g.confined; }
void warp_pointer(int x, int y) {
  int ox, oy, b;
  detail::shared_pointer_position(ox, oy, b);
  Event e;
  e.type = EventType::MouseMove;
  e.x = x;
  e.y = y;
  e.buttons = b;
  detail::queue_push(e);
}

int64_t counter() { return g.now += kReadStep; }
int64_t counter_frequency() { return kFreq; }
void sleep_ms(int ms) { g.now += (int64_t)ms * 1000000; }
// Lands where reading the clock until the time would have: the next read is the
// first read step at or after it, so a sleep and a busy wait end on the same time.
void sleep_until(double s) {
  int64_t t = (int64_t)(s * (double)kFreq);
  if (t <= g.now) return;
  int64_t steps = (t - g.now + kReadStep - 1) / kReadStep;
  g.now += (steps - 1) * kReadStep;
}
void wait_vblank() { g.now = next_blank(g.now); }

bool audio_open() {
  g.audio = true;
  return true;
}
void audio_close() {
  g.audio = false;
  detail::mixer_reset();
}
bool audio_is_open() { return g.audio; }

bool clipboard_set_text(std::string_view utf8) {
  g.clipboard = std::string(utf8);
  return true;
}
std::string clipboard_text() { return g.clipboard; }

// There is no display to show a box on: one that no script or test answers goes to
// stderr, as on the sdl backend without a display (the crash report among them), and
// takes its first button.
int message_box(std::string_view caption, std::string_view text, MessageButtons b, MessageIcon) {
  int answer = 0;
  if (g.next_answer < g.answers.size()) {
    answer = g.answers[g.next_answer++];
  } else {
    detail::message_to_stderr(caption, text);
    answer = detail::default_answer(b);
  }
  g.messages.push_back({std::string(caption), std::string(text), answer});
  return answer;
}

void beep() { ++g.beeps; }

bool open_with_desktop(std::string_view arg, bool& result) {
  g.opened.emplace_back(arg);
  result = true;
  return !g.real_opener;
}

JoystickState joystick_state() { return g.joystick; }

void played(int voice) { g.played.push_back({voice, (double)g.now / (double)kFreq}); }

const detail::Ops kOps = {
    .start = start,
    .stop = stop,
    .window_open = window_open,
    .window_close = window_close,
    .window_exists = window_exists,
    .window_set_fullscreen = window_set_fullscreen,
    .window_fullscreen = window_fullscreen,
    .window_set_title = window_set_title,
    .window_set_position = window_set_position,
    .window_position = window_position,
    .window_client_size = window_client_size,
    .window_minimize = window_minimize,
    .window_restore = window_restore,
    .window_minimized = window_minimized,
    .window_active = window_active,
    .frame_metrics = frame_metrics,
    .desktop_mode = desktop_mode,
    .desktop_usable_area = desktop_usable_area,
    .display_modes = display_modes,
    .present = present,
    .pump = pump,
    .wait_input = wait_input,
    .key_held = detail::shared_key_held,
    .key_toggled = detail::shared_key_toggled,
    .set_cursor = set_cursor,
    .show_cursor = show_cursor,
    .confine_pointer = confine_pointer,
    .release_pointer = release_pointer,
    .pointer_confined = pointer_confined,
    .warp_pointer = warp_pointer,
    .pointer_position = detail::shared_pointer_position,
    .counter = counter,
    .counter_frequency = counter_frequency,
    .sleep_ms = sleep_ms,
    .sleep_until = sleep_until,
    .wait_vblank = wait_vblank,
    .audio_open = audio_open,
    .audio_close = audio_close,
    .audio_is_open = audio_is_open,
    .clipboard_set_text = clipboard_set_text,
    .clipboard_text = clipboard_text,
    .message_box = message_box,
    .beep = beep,
    .open_with_desktop = open_with_desktop,
    .joystick_state = joystick_state,
    .free_space = [](const std::string&) { return null::kFreeSpace; },
    .played = played,
};

bool null_active() { return &detail::ops() == &kOps; }

}  // namespace

namespace detail {
const Ops& null_ops() { return kOps; }
}  // namespace detail

namespace null {

bool load_script_text(std::string_view text, std::string* error) {
  InputScript script;
  if (!parse_script(text, script, error)) return false;
  use_script(std::move(script));
  return true;
}

bool load_script_file(const std::string& host_path, std::string* error) {
  InputScript script;
  if (!parse_script_file(host_path, script, error)) return false;
  use_script(std::move(script));
  return true;
}

long long frame_count() { return detail::frames_presented(); }
void set_present_observer(void (*observer)()) { g.present_observer = observer; }

void deliver_event(const Event& e) {
  apply(e);
  detail::queue_push(e);
}

void set_time(double s) { g.now = (int64_t)(s * (double)kFreq); }

const std::vector<uint32_t>& last_frame(int& width, int& height) {
  width = g.last_w;
  height = g.last_h;
  return g.last;
}

bool write_last_frame_bmp(const std::string& host_path) {
  return write_bmp(host_path, g.last, g.last_w, g.last_h);
}

void read_frames(bool on) { g_frames_read = on; }
void keep_frames(bool keep) { g.keep = keep; }
const std::vector<std::vector<uint32_t>>& kept_frames() { return g.kept; }
const std::vector<PlayedSound>& played_sounds() { return g.played; }

void mix(int16_t* out, size_t frames) {
  if (!out) return;
  if (!null_active()) {
    for (size_t i = 0; i < frames * 2; ++i) out[i] = 0;
    return;
  }
  detail::mixer_render(out, frames);
}

const std::vector<ShownMessage>& shown_messages() { return g.messages; }
void queue_answer(int answer) { g.answers.push_back(answer); }
const std::vector<std::string>& opened_targets() { return g.opened; }

void set_display_modes(const std::vector<DisplayMode>& modes) {
  g.modes = modes.empty() ? default_modes() : modes;
}

void set_usable_area(const UsableArea& area) {
  g.usable = area;
  g.usable_set = true;
}

void set_real_opener(bool on) { g.real_opener = on; }
void set_joystick(const JoystickState& s) { g.joystick = s; }
int beep_count() { return g.beeps; }
Cursor cursor() { return g.cursor; }
bool cursor_shown() { return g.cursor_shown; }
std::string window_title() { return g.title; }

void reset() {
  detail::mixer_reset();
  g = NullState{};
  g_end = ScriptEnd{};
  g.modes = default_modes();
  detail::queue_clear();
  detail::reset_frames();
  detail::reset_input_state();
}

}  // namespace null

}  // namespace platform
