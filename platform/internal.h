// Platform layer internals shared by the dispatch, the two backends and the common units.
#pragma once

#include "platform/platform.h"

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// What differs between the backends; everything else (paths, files, mixer,
// script format, system facts) is written once. Each backend fills its table by
// slot name; only played may be left empty.
struct Ops {
  bool (*start)();
  void (*stop)();

  bool (*window_open)(std::string_view title, int w, int h, bool fullscreen, int x, int y);
  void (*window_close)();
  bool (*window_exists)();
  void (*window_set_fullscreen)(bool fs);
  bool (*window_fullscreen)();
  void (*window_set_title)(std::string_view title);
  void (*window_set_position)(int x, int y);
  void (*window_position)(int& x, int& y);
  void (*window_client_size)(int& w, int& h);
  void (*window_minimize)();
  void (*window_restore)();
  bool (*window_minimized)();
  bool (*window_active)();
  FrameMetrics (*frame_metrics)();

  DisplayMode (*desktop_mode)();
  UsableArea (*desktop_usable_area)();
  std::vector<DisplayMode> (*display_modes)();
  bool (*present)(const uint32_t* px, int w, int h, int pitch, int first, int last);

  // Moves waiting backend input into the shared queue (queue_push).
  void (*pump)();
  // Blocks up to timeout_ms (-1 for ever) until input may be waiting.
  void (*wait_input)(int timeout_ms);
  bool (*key_held)(int vk);
  bool (*key_toggled)(int vk);

  void (*set_cursor)(Cursor c);
  void (*show_cursor)(bool show);
  void (*confine_pointer)(int x0, int y0, int x1, int y1);
  void (*release_pointer)();
  bool (*pointer_confined)();
  void (*warp_pointer)(int x, int y);
  void (*pointer_position)(int& x, int& y, int& buttons);

  int64_t (*counter)();
  int64_t (*counter_frequency)();
  void (*sleep_ms)(int ms);
  void (*sleep_until)(double s);
  void (*wait_vblank)();

  bool (*audio_open)();
  void (*audio_close)();
  bool (*audio_is_open)();

  bool (*clipboard_set_text)(std::string_view utf8);
  std::string (*clipboard_text)();  // UTF-8
  int (*message_box)(std::string_view caption, std::string_view text, MessageButtons b,
                     MessageIcon icon);
  void (*beep)();
  // Returns true when it handled the call (null records it); false lets the real opener run.
  bool (*open_with_desktop)(std::string_view host_target, bool& result);
  JoystickState (*joystick_state)();
  // Free bytes on the volume holding the host path (see platform::free_space); -1 when unknown.
  long long (*free_space)(const std::string& host);
  void (*played)(int voice);  // a voice was started (may be empty)
};

const Ops& sdl_ops();
const Ops& null_ops();
const Ops& ops();  // the chosen backend's (null before init)

// Shared event queue.
void queue_push(const Event& e);
void queue_clear();
// Frames presented so far (counted by present()), with those passed while nothing is presented.
long long frames_presented();
// Counts a frame of the timeline that presents nothing (the null backend's minimised window);
// returns the count including it.
long long pass_frame();
void reset_frames();
// Held keys, toggles and pointer state as the taken events left them.
void reset_input_state();
bool shared_key_held(int vk);
bool shared_key_toggled(int vk);
void shared_pointer_position(int& x, int& y, int& buttons);

// Windows-1252 <-> UTF-8. Unmappable characters and malformed bytes become STAND_IN.
std::string cp1252_to_utf8(std::string_view s);
std::string utf8_to_cp1252(std::string_view s, char stand_in = '?');

// The default answer of a box with these buttons (its first button).
int default_answer(MessageButtons b);
// Writes caption and text to stderr (the box that could not be shown).
void message_to_stderr(std::string_view caption, std::string_view text);

// Mixer (mixer.cpp). The lock functions guard the voice table against the audio
// callback; the sdl backend installs the device lock, the null backend none.
void mixer_set_lock(void (*lock)(), void (*unlock)());
void mixer_render(int16_t* out, size_t frames);  // caller holds the lock
void mixer_reset();
constexpr int kMixRate = 44100;

// Real opener: xdg-open with one argument through posix_spawnp.
bool spawn_opener(const std::string& arg);

// Input recording: BRELLIES_RECORD names the file, opened at init.
void record_open();
void record_close();
void record_event(const Event& e);
void record_answer(int answer);
// Script-line helpers: a decimal or 0x integer filling the word; blank-separated
// words up to a '#' comment.
bool parse_int(std::string_view w, long long& out);
std::vector<std::string_view> split_words(std::string_view line);

// Paths (paths.cpp).
bool host_is_dir(const std::string& host);
// A host folder in internal form, with a trailing "\".
std::string folder_internal(const std::string& host);
// Keeps the stand-ins of the names on HOST, the program folder's host path, that have no
// Windows-1252 spelling.
void keep_stand_ins(std::string_view host);
// The stand-in spelling kept for the host name HOST_NAME in FOLDER (host, no trailing '/'); null
// when none.
const std::string* stand_in_spelling(const std::string& folder, std::string_view host_name);

// The free bytes the disk reports for the volume holding HOST, or when it does not exist yet the
// nearest folder above it; -1 when unknown (folders.cpp): the sdl backend's free_space.
long long host_free_space(const std::string& host);

// Files by host path (files.cpp).
bool write_all(int fd, const void* data, size_t bytes);
// HOST opened with FLAGS when it is a regular file (or, with O_CREAT, none yet); -1 otherwise: a
// pipe, a device or a folder is refused at once.
int open_regular(const std::string& host, int flags);
// The whole regular file HOST as long as it was when opened, when that is at most LIMIT bytes.
enum class ReadResult { Read, Unreadable, TooLarge };
ReadResult read_host_file(const std::string& host, std::vector<uint8_t>& out, size_t limit);

// The atomic writer (atomic_write.cpp).
// The folder of HOST ("." for a bare name).
std::string folder_of(const std::string& host);
// MODE as a new file gets it under the process's umask.
mode_t new_file_mode(mode_t mode);
// Writes HOST whole through a locked temporary file beside it, with MODE, renamed over the name:
// a reader sees the old file or the new one, and a link at the name is replaced, never followed.
// SYNC: the bytes on disk before the rename. On failure the temporary file is removed.
bool replace_file(const std::string& host, const void* data, size_t bytes, mode_t mode, bool sync);
// What a developer's file does with what stands at its name HOST. None yet, a regular file or a
// link (never followed): REPLACE is set and -1 returned, the file is to be written anew. A
// character device or a pipe is written as it stands (/dev/null discards, a pipe's reader takes
// the bytes): returned open for writing, never waiting for a reader: -1 for a pipe with none. A
// folder or any other kind: -1.
int open_as_it_stands(const std::string& host, bool& replace);
// HOST open for writing: a new empty file with MODE put in place of a regular file or a link at the
// name, or a character device or a pipe there as it stands (open_as_it_stands); -1 when it cannot
// be made or opened, with no temporary file left.
int create_replacing(const std::string& host, mode_t mode);

// Default backend values.
DisplayMode default_desktop_mode();

}  // namespace platform::detail
