// Writes input scripts for the null backend (platform/null/SCRIPT.md): clicks on named
// buttons, typed text and keys, mouse paths and waits on a timeline of presented frames.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace replays {

// A place to click, by the name a player sees.
struct Spot {
  const char* name;
  int x, y;
};

// The centres of the buttons the scripts press, in the 640 x 480 screen of a window.
namespace at {
// Main menu.
constexpr Spot kNewGame{"NEW GAME", 320, 192}, kContinue{"CONTINUE GAME", 320, 222},
    kMainEditor{"LEVEL EDITOR", 320, 252}, kOptions{"OPTIONS", 320, 282}, kWebsite{"VISIT WEBSITE", 320, 382};
// Level menu.
constexpr Spot kCampaign1{"LEVEL 1", 185, 184}, kCampaign2{"LEVEL 2", 185, 262}, kSelectLevel{"SELECT LEVEL", 515, 155},
    kHoop{"SHOOT THE HOOP", 515, 255}, kEnemy{"ENEMY INVASION", 515, 275}, kTarget{"TARGET INVASION", 515, 295};
// Level-editor menu and editor.
constexpr Spot kCreateLevel{"CREATE A NEW LEVEL", 320, 232}, kSaveLevel{"Save", 290, 270},
    kSaveOfThree{"Save (of Save, Don't Save, Cancel)", 250, 270};
// Options window.
constexpr Spot kMute{"Mute Sound Effects", 140, 250}, kHighGravity{"High Gravity (Hard)", 140, 370},
    kHarmlessShips{"No Spaceship Damage", 420, 110};
// The corner button of both menus (Esc).
constexpr Spot kBack{"BACK / EXIT", 515, 440};
}  // namespace at

// Keys by their Windows virtual key and set-1 scan code.
struct Key {
  int vk, scan, ch;  // ch: the character the press types, 0 none
  bool ext = false;
};
namespace keys {
constexpr Key kEnter{0x0D, 0x1C, 13}, kEsc{0x1B, 0x01, 27}, kTab{0x09, 0x0F, 9}, kSpace{0x20, 0x39, 32},
    kF1{0x70, 0x3B, 0}, kCtrl{0x11, 0x1D, 0};
}  // namespace keys

// The key that types C on a US keyboard (letters, digits, space and '.'); vk 0 for others.
inline Key key_for(char c) {
  static const std::string_view rows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int first_scan[] = {0x02, 0x10, 0x1E, 0x2C};
  const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  if (c == ' ') return keys::kSpace;
  if (c == '.') return {0xBE, 0x34, '.'};
  for (int r = 0; r < 4; ++r) {
    const size_t i = rows[r].find(lower);
    if (i == std::string_view::npos) continue;
    const int vk = (lower >= 'a' && lower <= 'z') ? lower - 'a' + 'A' : lower;
    return {vk, first_scan[r] + int(i), static_cast<unsigned char>(c)};
  }
  return {0, 0, static_cast<unsigned char>(c)};
}

// A script under construction. Every step starts at the current frame and moves it on by
// what the step takes, so steps follow one another in the order written.
class ScriptWriter {
 public:
  // Frames a modal window needs to open before it takes input, and a menu to settle.
  static constexpr int kWindowOpens = 30, kScreenSettles = 12;

  int frame() const { return frame_; }
  ScriptWriter& wait(int frames) {
    frame_ += frames;
    return *this;
  }
  ScriptWriter& comment(const std::string& text) {
    at_frame() << "# " << text << "\n";
    return *this;
  }
  // The level-menu event that the runner sends when this frame is presented (no button sends it).
  ScriptWriter& send_event(int event) {
    at_frame() << "#! event " << event << "\n";
    return *this;
  }
  ScriptWriter& move(int x, int y, int buttons = 0) {
    at_frame() << "MouseMove x=" << x << " y=" << y << field("buttons", buttons) << "\n";
    return wait(1);
  }
  // Down in one frame, up in the next, with the pointer over the place.
  ScriptWriter& click(int x, int y, int button = 1) {
    at_frame() << "MouseMove x=" << x << " y=" << y << "\n"
               << "MouseDown x=" << x << " y=" << y << " button=" << button << " buttons=" << button << "\n";
    wait(1);
    at_frame() << "MouseUp x=" << x << " y=" << y << " button=" << button << "\n";
    return wait(1);
  }
  ScriptWriter& click(const Spot& s) { return click(s.x, s.y); }
  // A button of a menu: the click, then the time the screen it opens takes to settle.
  ScriptWriter& press(const Spot& s, int settle = kWindowOpens) { return click(s).wait(settle); }
  // A press and, a frame later, its release.
  ScriptWriter& key(const Key& k) { return hold(k).wait(1).release(k).wait(1); }
  // A key held down (and the character it types) until release(); the frame stays.
  ScriptWriter& hold(const Key& k) {
    at_frame() << "KeyDown vk=" << hex(k.vk) << " scan=" << hex(k.scan) << field("ext", k.ext) << field("ch", k.ch)
               << "\n";
    if (k.ch) at_frame() << "Char ch=" << k.ch << "\n";
    return *this;
  }
  ScriptWriter& release(const Key& k) {
    at_frame() << "KeyUp vk=" << hex(k.vk) << " scan=" << hex(k.scan) << field("ext", k.ext) << "\n";
    return *this;
  }
  // Ctrl with the key of C, as in a menu's shortcut.
  ScriptWriter& ctrl(char c) {
    hold(keys::kCtrl).wait(1);
    Key k = key_for(c);
    k.ch = 0;  // the shortcut types nothing
    return key(k).release(keys::kCtrl).wait(1);
  }
  // Each character a press and a release, GAP frames apart.
  ScriptWriter& type(std::string_view text, int gap = 0) {
    for (char c : text) key(key_for(c)).wait(gap);
    return *this;
  }
  // Enter in a window's edit field: the first press ends the edit and is used up, the
  // second presses the window's Enter button.
  ScriptWriter& submit() { return key(keys::kEnter).wait(3).key(keys::kEnter); }
  // A text typed into the active field of a window, then submitted.
  ScriptWriter& enter_text(std::string_view text) { return type(text).submit(); }
  ScriptWriter& close() { return window_event("Close"); }
  ScriptWriter& minimize() { return window_event("Minimize"); }
  ScriptWriter& restore() { return window_event("Restore"); }
  std::string text() const { return out_.str(); }

 private:
  ScriptWriter& window_event(const char* type) {
    at_frame() << type << "\n";
    return wait(1);
  }
  std::ostringstream& at_frame() {
    if (frame_ != written_) {
      out_ << "frame " << frame_ << "\n";
      written_ = frame_;
    }
    return out_;
  }
  static std::string hex(int v) {
    std::ostringstream s;
    s << "0x" << std::hex << std::uppercase << v;
    return s.str();
  }
  static std::string field(const char* name, int v) {
    return v ? " " + std::string(name) + "=" + std::to_string(v) : std::string();
  }
  std::ostringstream out_;
  int frame_ = 1, written_ = 0;
};

// A new level "trial" from the main menu with one block painted in column 7, row 8: the
// editor holds an unsaved level.
inline void new_level_with_a_block(ScriptWriter& w) {
  w.wait(20).press(at::kMainEditor, 40).press(at::kCreateLevel).enter_text("trial").wait(60);
  w.click(300, 170).wait(5);
}

}  // namespace replays
