// Platform layer: the one interface through which the system reaches the window,
// display, input, pointer, clock, audio, files and desktop services.
//
// Two backends, chosen once by init() from BRELLIES_PLATFORM (sdl, the default, or
// null). Only platform/ includes SDL or operating-system headers.
//
// Conventions at this boundary:
// - Text is Windows-1252 bytes in std::string; conversion to UTF-8 happens inside.
// - Paths are in the system's internal Windows form ("data\Brellies\x.qlev",
//   "\home\x\"); the layer converts them to host paths (see to_host_path).
// - Keys are Windows virtual-key numbers with PC set-1 scan codes.
// - Window coordinates are client coordinates of the logical picture (640 x 480 in
//   full screen, whatever the desktop's size).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---------------------------------------------------------------- backend

enum class Backend { Sdl, Null };

// Chooses the backend (BRELLIES_PLATFORM) and starts it; safe to call again.
// Returns false when the backend could not start (the reason is on stderr).
bool init();
Backend backend();
void shutdown();

// ---------------------------------------------------------------- window

// Creates the one window: windowed it has a fixed client area of width x height
// with a caption, system menu and minimise box at (x, y) outer top-left; full
// screen it covers the desktop and shows the width x height picture scaled and
// letterboxed. Calling it again restyles the existing window.
bool window_open(std::string_view title, int width, int height, bool fullscreen, int x, int y);
void window_close();
bool window_exists();
void window_set_fullscreen(bool fullscreen);
bool window_fullscreen();
void window_set_title(std::string_view title);
void window_set_position(int x, int y);  // outer top-left, windowed only
void window_position(int& x, int& y);
void window_client_size(int& width, int& height);
void window_minimize();
void window_restore();
bool window_minimized();
bool window_active();  // has the input focus
// Sizes of the window frame, as a window manager reports them (0 when unknown).
struct FrameMetrics { int frame_w, frame_h, caption_h; };
FrameMetrics frame_metrics();

// ---------------------------------------------------------------- display

struct DisplayMode {
  int width = 0, height = 0, bpp = 32, refresh = 60;
};
DisplayMode desktop_mode();
// The part of the desktop that panels and docks leave free, in desktop pixels:
// left and top inclusive, right and bottom exclusive (the whole desktop mode
// when the desktop reports nothing).
struct UsableArea { int left = 0, top = 0, right = 0, bottom = 0; };
UsableArea desktop_usable_area();
std::vector<DisplayMode> display_modes();
// Shows a 32-bit XRGB8888 image (pitch in bytes). Rows first_row..last_row
// (inclusive) are the changed ones; -1, -1 means the whole image.
bool present(const uint32_t* pixels, int width, int height, int pitch_bytes,
             int first_row = -1, int last_row = -1);
// Waits for the next vertical blank (a 60 Hz timeline on the platform clock).
void wait_vblank();

// ---------------------------------------------------------------- events

enum class EventType {
  None,
  KeyDown,      // vk, scancode, extended, system, repeat; ch: the character the
                // press types (0 none), as the system's key translation gives it
  KeyUp,        // vk, scancode, extended, system
  Char,         // ch: one typed Windows-1252 byte, in key order
  MouseMove,    // x, y, buttons
  MouseDown,    // x, y, button (1 left, 2 right, 4 middle), buttons
  MouseUp,      // x, y, button, buttons
  MouseDouble,  // x, y, button: a second press within the double-click time
  MouseWheel,   // wheel: notches, + away from the user
  MouseLeave,   // the pointer left the client area
  Activate,     // the window got the focus
  Deactivate,   // the window lost the focus
  Close,        // the user asked to close the window
  Move,         // x, y: new outer top-left
  Resize,       // width, height: new client size
  Minimize,
  Restore,
  Expose,       // the window must be redrawn
  DisplayChange // width, height, bpp: the desktop mode changed
};

struct Event {
  EventType type = EventType::None;
  int vk = 0;            // Windows virtual-key number
  int scancode = 0;      // PC set-1 scan code (without the E0 prefix)
  bool extended = false; // the key carries the E0 prefix
  bool system = false;   // a system key: pressed with Alt, Alt itself, or F10
  bool repeat = false;   // auto-repeat of a held key
  uint8_t ch = 0;
  int x = 0, y = 0;
  int button = 0;
  int buttons = 0;       // 1 left, 2 right, 4 middle held after the event
  int wheel = 0;
  int width = 0, height = 0, bpp = 0;
};

// Takes the next waiting event; false when none waits.
bool poll_event(Event& e);
// Waits up to timeout_ms (-1: for ever) for an event.
bool wait_event(Event& e, int timeout_ms);
// Puts an event at the end of the queue (tests, synthetic input).
void push_event(const Event& e);
// Whether a virtual key is held now, and whether a toggle key (NumLock 0x90,
// CapsLock 0x14, ScrollLock 0x91) is on.
bool key_held(int vk);
bool key_toggled(int vk);

// ---------------------------------------------------------------- pointer

enum class Cursor { Arrow, Wait, SizeAll, SizeWE, SizeNESW, SizeNS, SizeNWSE, Cross, IBeam, None };
void set_cursor(Cursor c);
void show_cursor(bool show);
// Holds the pointer inside a client rectangle (inclusive corners) while the
// window is active; release_pointer lets it go.
void confine_pointer(int x0, int y0, int x1, int y1);
void release_pointer();
bool pointer_confined();
void warp_pointer(int x, int y);  // client coordinates
void pointer_position(int& x, int& y, int& buttons);

// ---------------------------------------------------------------- clock

int64_t counter();            // high-resolution counter
int64_t counter_frequency();  // counts per second
double seconds();             // counter() / counter_frequency()
// The random generator's fixed seed, BRELLIES_SEED: true with it when the variable is a number
// from 0 to 4294967295 (decimal or 0x hexadecimal); init refuses to start with any other value.
bool fixed_seed(uint32_t& seed);
void sleep_ms(int ms);
void sleep_until(double seconds_value);  // sleeps to it, spinning at most a fraction of a ms

// ---------------------------------------------------------------- memory

// Zeroed memory straight from the system: its pages take no room until written.
// Null when it cannot be had; release with the same size.
void* pages_zeroed(size_t bytes);
void pages_release(void* p, size_t bytes);

// ---------------------------------------------------------------- audio

// Our own mixer: voices filled once from decoded PCM, mixed into a 44100 Hz
// stereo 16-bit stream.
bool audio_open();
void audio_close();
bool audio_is_open();
// The most PCM bytes a voice is made from: the mixer keeps short sounds (six minutes of CD sound).
constexpr size_t kMaxVoiceBytes = size_t(64) << 20;
// PCM data: bits 8 (unsigned) or 16 (signed little-endian), 1 or 2 channels, any
// rate. Returns a voice id > 0, or 0 on failure (audio not open, bad format, more
// than kMaxVoiceBytes).
int voice_create(const void* data, size_t bytes, int bits, int channels, int rate);
void voice_destroy(int voice);
void voice_play(int voice);  // from the start; a replay rewinds
void voice_stop(int voice);
// Volume in hundredths of a decibel: 0 unity, gain 10^(v/2000); -10000 silence.
void voice_set_volume(int voice, int hundredths_db);
bool voice_playing(int voice);

// ---------------------------------------------------------------- files

// The system's one case fold of a Windows-1252 byte: letters to their small
// form (A-Z, the accented capitals 0xC0-0xDE but the multiplication sign, and
// the Windows letters Š Œ Ž Ÿ). ß, µ and the other signs have no pair and stay.
uint8_t fold_case(uint8_t c);
// Whether a and b are equal when both are folded.
bool same_folded(std::string_view a, std::string_view b);
// Orders a before b by folded bytes, then by length.
int compare_folded(std::string_view a, std::string_view b);


// Converts an internal path to a host path: "\" to "/", a leading "X:\" to "/",
// Windows-1252 to UTF-8, and, where the exact name does not exist, the
// case-insensitive match of each component. Refuses (nullopt) a name holding a
// NUL byte or longer than 255 bytes.
// How the parts of a path are found: AnyCase takes the case-insensitive match of a part whose
// exact name is missing (names a user typed); Exact every part only as spelled (deleting, renaming
// or changing an entry a listing showed, so that a vanished entry or folder never means another).
enum class Spelling { AnyCase, Exact };
std::optional<std::string> to_host_path(std::string_view internal, Spelling spelling = Spelling::AnyCase);
// Host path (UTF-8, "/") to internal form (Windows-1252, "\"); characters with
// no Windows-1252 byte become '?'.
std::string from_host_path(std::string_view host);
// PATH as the disk spells it: each part found as AnyCase finds it, in internal form; a part that
// is missing stays as written.
std::string disk_spelling(std::string_view internal);

struct FileInfo {
  bool exists = false, is_dir = false, read_only = false;
  bool is_regular = false;  // a plain file (not a folder, pipe or device)
  uint64_t size = 0;
  int64_t mtime = 0;  // seconds since 1970
};
FileInfo file_info(std::string_view path, Spelling spelling = Spelling::AnyCase);
bool file_exists(std::string_view path);  // a file or a folder

struct DirEntry {
  std::string name;  // internal form, no folder part
  // The name, made a path again, names this entry: false when it holds "\\" or characters
  // with no Windows-1252 form.
  bool exact = true;
  bool is_dir = false;
  bool read_only = false;
  uint64_t size = 0;
  int64_t mtime = 0;
};
// Lists a folder (without "." and "..") in a fixed order: by name ignoring
// case, then by bytes. False when it cannot be read.
bool list_dir(std::string_view path, std::vector<DirEntry>& out);

// The whole file, as long as it was when opened; false when it cannot be read, is no regular file or
// holds more than LIMIT bytes (the most its reader can use), which is then not read at all.
bool read_file(std::string_view path, std::vector<uint8_t>& out, size_t limit);
// Atomic save: a temporary file in the same folder, fsync, rename over the old
// one. On failure the old file is untouched and the temporary file removed. The temporary files
// an earlier save of the same file left (a process ended before its rename) are removed first;
// those of a save still running are kept.
bool write_file_atomic(std::string_view path, const void* data, size_t bytes);
// A developer's file named by a host path (a variable's value: a capture, a status line; a content
// tool's output): written whole through a temporary file beside it, renamed over the name, so that
// a link planted at the name is replaced and never followed; not synced, as a save is. A character
// device or a pipe at the name is written as it stands (a pipe with no reader fails at once); a
// folder or any other kind fails.
bool write_host_file(const std::string& host_path, const void* data, size_t bytes);
// Removes from FOLDER the temporary files that saves of files whose names end in ENDING (letter
// case ignored) left when their program ended before the rename. A save holds its temporary
// locked until the rename: the temporary of a save still running, here or in another program,
// stays.
void remove_stale_temporaries(std::string_view folder, std::string_view ending);

// A file opened for byte-level access. Only a regular file opens: a pipe, a device or a folder is refused
// at once.
class File {
 public:
  enum Mode { Read, Write /* create or truncate */, ReadWrite, Append };
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  File(File&& o) noexcept;
  File& operator=(File&& o) noexcept;
  bool open(std::string_view path, Mode mode);
  bool is_open() const { return fd_ >= 0; }
  void close();
  // Returns the bytes read or written; -1 on error.
  long long read(void* buf, size_t n);
  long long write(const void* buf, size_t n);
  bool seek(long long offset);  // from the start
  long long tell() const;
  long long size() const;
  bool flush();  // fsync
 private:
  int fd_ = -1;
};

bool make_dir(std::string_view path);
bool remove_file(std::string_view path, Spelling spelling = Spelling::AnyCase);
bool remove_dir(std::string_view path, Spelling spelling = Spelling::AnyCase);
// SPELLING applies to FROM; TO never replaces another entry.
bool rename_path(std::string_view from, std::string_view to, Spelling spelling = Spelling::AnyCase);
// The read-only mark of the entry itself: setting it takes every write bit away, clearing it gives
// the owner's back. A link is never followed: it has no mark of its own, so clearing succeeds and
// setting fails, and what it leads to keeps its mode. A file with other names (a hard link) shares
// its mode with them, so its mark is never changed, nor is a pipe's or a device's: false unless it
// already is as asked. An entry whose name another program takes away or gives to another entry
// while the mark looks at it is treated alike: no file's mode changes.
bool set_read_only(std::string_view path, bool read_only, Spelling spelling = Spelling::AnyCase);
// The folder through which set_read_only reaches an entry's descriptor by name, "/proc/self/fd/"; a
// test names a missing one to take the way of a system without /proc.
void set_descriptor_folder(std::string folder);
// Called by set_read_only between its look at an entry and the change of its mode (none by
// default): a test changes what stands at the name there.
void set_mark_look_hook(std::function<void()> hook);
// Called by set_read_only without /proc between its count of the entry's names and the entry's
// reopen for the change (none by default): a test gives the entry another name there.
void set_mark_reopen_hook(std::function<void()> hook);
// Free bytes on the volume holding the path (or, when it does not exist yet,
// the nearest folder above it); -1 when unknown. The null backend reports a fixed
// figure, null::kFreeSpace.
long long free_space(std::string_view path);
// Roots the user can browse: "\" (the file system root), the home folder and
// the mounted volumes, in internal form with a trailing "\".
std::vector<std::string> volumes();
// The program folder in internal form with a trailing "\": BRELLIES_HOME when
// set, otherwise the executable's folder.
std::string program_folder();
// The running program's own file name (no folder), as the system reports it.
std::string program_file_name();
std::string working_folder();  // internal form, trailing "\"
bool set_working_folder(std::string_view path);
enum class SpecialFolder { Desktop, Documents, Fonts, Pictures, Home };
// XDG user folders with their fallbacks; internal form with a trailing "\".
std::string special_folder(SpecialFolder f);
// Command-line arguments after the program name, in internal form.
void set_arguments(int argc, char** argv);
const std::vector<std::string>& arguments();

// ---------------------------------------------------------------- desktop

bool clipboard_set_text(std::string_view text);
std::string clipboard_text();  // at most 255 bytes, Windows-1252

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MessageIcon { None, Information, Warning, Error, Question };
// Answers, as the system's message boxes number them.
enum MessageAnswer { ANSWER_NONE = 0, ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_ABORT = 3, ANSWER_RETRY = 4,
                     ANSWER_IGNORE = 5, ANSWER_YES = 6, ANSWER_NO = 7 };
// Shows a modal message box. Where none can be shown, the caption and text go
// to stderr and the answer is ANSWER_NONE: nobody chose a button. (The null
// backend answers from its queue, the first button when it is empty.)
int message_box(std::string_view caption, std::string_view text, MessageButtons buttons,
                MessageIcon icon);
void beep();

// Opens a file or folder (internal path) or an http/https address with the
// desktop's own program (xdg-open, one argument, no shell). Other address
// schemes are refused. True when the opener was started and reported success, or
// was still running after 5 s (then a failure it ends with later is kept for
// take_late_open_failure).
bool open_with_desktop(std::string_view target);
// An opener that open_with_desktop left running (it counted it as started) has
// ended since with a failure that nobody took yet. take_late_open_failure takes
// one such failure: true when there was one. Both reap the openers that ended since, so
// that none stays a zombie.
bool late_open_failure_pending();
bool take_late_open_failure();

// Runs BODY(i) for every i below COUNT, each in a child process of its own, at
// most WORKERS at a time (0: one per processor). The result of i is the text its
// body returned, or nothing when the child did not end normally. For tools that
// spread independent work over the processors; call it before platform::init.
std::vector<std::optional<std::string>> run_in_children(size_t count, size_t workers,
                                                        const std::function<std::string(size_t)>& body);

struct MemoryInfo { uint64_t total = 0, available = 0, swap_total = 0, swap_free = 0; };
MemoryInfo memory_info();
std::string os_name();       // e.g. "Linux 6.1.0 x86_64"
std::string user_name();
std::string computer_name();

struct JoystickState {
  bool present = false;
  int x = 0, y = 0;  // 0 .. 65535
  unsigned buttons = 0;  // bit 0 button 1 ...
};
JoystickState joystick_state();

// Ends the process. A test can intercept it (set_exit_hook); the hook may throw.
[[noreturn]] void exit_process(int code);
void set_exit_hook(std::function<void(int)> hook);

// ---------------------------------------------------------------- input scripts

// Input recording (BRELLIES_RECORD=file): every event taken is written with its
// frame number in the script format (platform/null/SCRIPT.md); the null backend
// replays such a file (BRELLIES_INPUT=file).
std::string event_to_script_line(const Event& e);
bool event_from_script_line(std::string_view line, Event& e, std::string* error = nullptr);

// A whole script read: its events with the frame each belongs to, and the
// message-box answers in order.
struct ScriptEvent {
  long long frame = 0;
  Event event;
};
struct InputScript {
  std::vector<ScriptEvent> events;
  std::vector<int> answers;
};
// Parses a script; on an error nothing is kept in out and the error names the line.
bool parse_script(std::string_view text, InputScript& out, std::string* error = nullptr);
// Reads and parses a script file (a host path).
bool parse_script_file(const std::string& host_path, InputScript& out, std::string* error = nullptr);

// Controls of the null backend for tests and benchmarks: platform/null/null_controls.h.

}  // namespace platform

// ---------------------------------------------------------------- crash plumbing

namespace platform {

// What the fatal-signal handler writes to stderr: the caption line (the live
// text at caption_prefix, which the program may change later, followed by
// caption_suffix), the header, the description of the signal, the trace heading
// and trace_lines lines of stack trace. All pointers must stay valid.
struct CrashSignalReport {
  const char* caption_prefix = "";
  const char* caption_suffix = "";
  const char* header = "";
  const char* trace_heading = "";
  int trace_lines = 20;
};
// Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. The handler
// writes the report, deletes the file at remove_on_crash (an internal path;
// empty for none) and ends the process as the system ends it for that signal.
// Installing again replaces the report and the file. SIGXFSZ is ignored meanwhile, so that a
// write past the file-size limit fails as a full disk does.
void crash_install_signal_handlers(const CrashSignalReport& report, std::string_view remove_on_crash);
// Puts the handlers that were in force before the first install back.
void crash_remove_signal_handlers();
// Return addresses of the calling thread's stack, innermost first, beginning
// with the caller of this function; at most max.
int crash_backtrace(void** frames, int max);
// The routine holding an address, demangled, where the program carries its
// name; empty when unknown.
std::string crash_symbol_name(void* address);
// Ends the process at once with the code: no clean-up, no exit hook.
[[noreturn]] void crash_exit_now(int code);

}  // namespace platform
