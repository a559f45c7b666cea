// Controls of the headless backend, for tests, benchmarks and tools; they do nothing on the sdl backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform::null {

// Input script: text, one event a line, grouped by frame (see platform/null/
// SCRIPT.md). Events of frame N are delivered once N frames have been presented.
// A script that does not parse leaves the loaded one in place.
bool load_script_text(std::string_view text, std::string* error = nullptr);
bool load_script_file(const std::string& host_path, std::string* error = nullptr);
// Frames presented so far, with those passed while the window was minimised (a wait for input on
// a minimised window lasts to the next 1/60 s at most and passes a frame).
long long frame_count();
// Called after each frame presented (a benchmark times the frames with it); null: none.
void set_present_observer(void (*observer)());
// Delivers an event now, as a script's event of the current frame is delivered.
void deliver_event(const Event& e);
// The virtual clock: advances only on sleep, waits and, by a tiny step, on reads.
void set_time(double seconds_value);
// The free space every volume reports (free_space), fixed as the clock is, so that what a run shows
// of it (the browser's Location list) repeats whatever the disk holds: 1 GiB.
inline constexpr long long kFreeSpace = 1LL << 30;
// Captured frames: the last one presented, and a BMP of it written on request
// (a 24-bit bottom-up BMP; BRELLIES_CAPTURE writes them by itself, see SCRIPT.md).
// Presents copy the frame only for a reader: a program that reads frames says so first
// (the test programs' main does), and a capture or keep_frames reads them too.
void read_frames(bool on);
const std::vector<uint32_t>& last_frame(int& width, int& height);
bool write_last_frame_bmp(const std::string& host_path);
// Keep every presented frame (off by default, so long runs stay small).
void keep_frames(bool keep);
const std::vector<std::vector<uint32_t>>& kept_frames();
// Sounds: which voices were started, in order, with the time.
struct PlayedSound { int voice; double time; };
const std::vector<PlayedSound>& played_sounds();
// Renders the mixer's output for the given frame count (44100 Hz stereo).
void mix(int16_t* out, size_t frames);
// Message boxes shown, and the answers queued for the next ones (the default
// answer when the queue is empty; such a box is also written to stderr).
struct ShownMessage { std::string caption, text; int answer; };
const std::vector<ShownMessage>& shown_messages();
void queue_answer(int answer);
// Desktop-opener calls, recorded as the argument the opener is (or would be)
// given. With the real opener on, the call also starts xdg-open.
const std::vector<std::string>& opened_targets();
void set_real_opener(bool on);
// Scripted display modes (desktop mode first).
void set_display_modes(const std::vector<DisplayMode>& modes);
// Scripted usable area of the desktop (panels at its edges); the whole desktop
// mode until set.
void set_usable_area(const UsableArea& area);
// Scripted joystick, and what the program asked of the desktop.
void set_joystick(const JoystickState& state);
int beep_count();
Cursor cursor();
bool cursor_shown();
std::string window_title();  // Windows-1252, as given
// Clears all recorded state, the queue, the clock, the window, the audio
// device and its voices, and the script.
void reset();

}  // namespace platform::null
