// Window shell: the program's one window, its event procedure and pump, the latched input and the request codes.
#include "mz8suite/mz8win32.h"

#include <algorithm>
#include <cstring>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"

// ------------------------------------------------------------ globals

MZINTEGER WINSHELLHANDLE = 0;
MZINTEGER WINSHELLHINST = 0;
MZSTRING WINSHELLAPPTITLE;
MZBOOLEAN WINSHELLACTIVE = false;
MZBOOLEAN WINSHELLFULLSCREEN = false;
MZBOOLEAN NORESIZEWINDOW = false;
MZBOOLEAN DONTCREATEWINDOW = false;
MZBOOLEAN WINDOWMAXIMIZED = false;
MZBOOLEAN DONT_CLOSE = false;
MZBOOLEAN RUNWHILEMINIMIZED = false;
MZINTEGER WINLEFT = 0, WINTOP = 0;
MZINTEGER WINMINX = 0, WINMINY = 0;

MZCURSOR NORMALCURSOR = 0;
MZCURSOR MYCUR_ARROW = 0, MYCUR_WAIT = 0, MYCUR_SIZEALL = 0, MYCUR_SIZEWE = 0,
         MYCUR_SIZENESW = 0, MYCUR_SIZENS = 0, MYCUR_SIZENWSE = 0, MYCUR_CROSS = 0,
         MYCUR_IBEAM = 0;
MZCURSOR MYCUR_NIL = 0;
MZCURSOR CURRENTCURSOR = 0;
MZINTEGER SHOWCURSORSTATE = 0;
MZBOOLEAN WINSHELL_SHOWSYSCURSOR = false;

WINSHELLHOOK WINSHELL_ONERROR = nullptr, WINSHELL_ONALERT = nullptr, WINSHELL_ONCLOSE = nullptr,
             WINSHELL_ONMOUSE = nullptr, WINSHELL_ONACTIVATE = nullptr,
             WINSHELL_ONDEACTIVATE = nullptr;
WINSHELLHOOK HOOK_MZ8GRAPH_UPDATE = nullptr, HOOK_MZ8GRAPH_LOCK = nullptr,
             HOOK_MZ8GRAPH_UNLOCK = nullptr;

MZINTEGER RESX = 0, RESY = 0, BPP = 0;
MZINTEGER RESX2 = 0, RESY2 = 0;
MZINTEGER VIDFLAGS = 0;
MZBOOLEAN USINGWINRES = false;
MZBOOLEAN IGNOREWINRESDIFFERENCE = false;
TFONT* F1 = nullptr;
TFONT* F2 = nullptr;
TFONT* F3 = nullptr;
TFONT* F4 = nullptr;
TFONT* F7 = nullptr;
char MESSAGETEXT1[MESSAGETEXT_SIZE] = {};
char MESSAGETEXT2[MESSAGETEXT_SIZE] = {};
char MESSAGETEXT4[MESSAGETEXT_SIZE] = {};
char* MESSAGEP = MESSAGETEXT1;
MZSTRING JPEG_MY_ERROR_BUFFER;
TIMAGE* MPT2IMAGE = nullptr;
MZINTEGER QMPT = 0, QMPT0 = 0;
MZBOOLEAN QMOUSEOVEREDIT = false;
MZINTEGER WREBOOT = 0;
MZBOOLEAN OSWIN95 = false, OSWIN98 = false, OSWINME = false;

MZINTEGER QMXPREP = 0, QMYPREP = 0, QMX = 0, QMY = 0, QMX0 = 0, QMY0 = 0;
MZINTEGER QMBPREP = 0, QMBPREP2 = 0, QMB = 0, QMB0 = 0;
MZINTEGER QDOUBLECLICKPREP = 0, QDOUBLECLICKX = 0, QDOUBLECLICKY = 0, QDOUBLECLICK = 0;
MZINTEGER MBKEY = 0, MBKEY2 = 0;

bool QKEYSPREP[256] = {}, QKEYSPREP2[256] = {}, QKEYS[256] = {}, QKEYS0[256] = {},
     QKEYS2[256] = {}, QKEYS3[256] = {};
MZBOOLEAN QKEYPRESSED = false, QKEYRELEASED = false;
uint32_t QKEY7PREP = 0, QKEY7 = 0, QKEY8PREP = 0, QKEY8 = 0, QKEY3 = 0, QKEY5 = 0, QKEY6 = 0;
unsigned char QKEY = 0, QKEY2 = 0;
MZBOOLEAN DONTOPENMENU = false;
MZINTEGER FOCUSKILLED = 0;
MZBOOLEAN KEYSPROCESSED = false;

JOYTABLE QJBPREP, QJBPREP2, QJB, QJB0;
MZBOOLEAN QJBPRESSED = false, QJBRELEASED = false;
uint32_t JOYX = 0, JOYY = 0;
MZBOOLEAN JOYRIGHT = false, JOYUP = false, JOYLEFT = false, JOYDOWN = false;
MZBOOLEAN JOY1 = false, JOY2 = false, JOY3 = false, JOY4 = false;
MZBOOLEAN JOYPRESENT = false;
TJOYCAPS MYJOYCAPS;

MZINTEGER QREBOOT = REQUEST_NONE;
MZINTEGER QREBOOT3 = REQUEST_NONE;
MZINTEGER XREBOOT = REQUEST_NONE;

MZINTEGER FULLSCREEN = 0;

WINSHELLHOOK winshell_minimised_wait_hook = nullptr;

namespace {

// Window styles of the windowed and full-screen access (kept for their meaning;
// the platform draws the frame itself).
constexpr MZINTEGER kStylePopup = static_cast<MZINTEGER>(0x80000000u);

// State the event procedure keeps between events of one pump.
struct PendingKey {
  bool waiting = false;  // a key-down waits for its typed character
  int vk = 0;
  int scancode = 0;
  bool ctrl = false;
};
PendingKey pending_key;
int pump_depth = 0;
unsigned joystick_buttons = 0;  // buttons held at the last joystick poll
AppliedCursor applied_cursor;
bool cursor_applied = false;  // applied_cursor reflects what the platform shows

const UnitState window_state(mz8suite_units(), WINSHELLHANDLE, WINSHELLHINST, WINSHELLAPPTITLE,
                             WINSHELLACTIVE, WINSHELLFULLSCREEN, NORESIZEWINDOW, DONTCREATEWINDOW,
                             WINDOWMAXIMIZED, DONT_CLOSE, RUNWHILEMINIMIZED, WINLEFT, WINTOP, WINMINX,
                             WINMINY, FULLSCREEN);
const UnitState pointer_state(mz8suite_units(), NORMALCURSOR, MYCUR_ARROW, MYCUR_WAIT, MYCUR_SIZEALL,
                              MYCUR_SIZEWE, MYCUR_SIZENESW, MYCUR_SIZENS, MYCUR_SIZENWSE, MYCUR_CROSS,
                              MYCUR_IBEAM, MYCUR_NIL, CURRENTCURSOR, SHOWCURSORSTATE,
                              WINSHELL_SHOWSYSCURSOR, applied_cursor, cursor_applied);
const UnitState hook_state(mz8suite_units(), WINSHELL_ONERROR, WINSHELL_ONALERT, WINSHELL_ONCLOSE,
                           WINSHELL_ONMOUSE, WINSHELL_ONACTIVATE, WINSHELL_ONDEACTIVATE,
                           HOOK_MZ8GRAPH_UPDATE, HOOK_MZ8GRAPH_LOCK, HOOK_MZ8GRAPH_UNLOCK,
                           winshell_minimised_wait_hook);
const UnitState shared_state(mz8suite_units(), RESX, RESY, BPP, RESX2, RESY2, VIDFLAGS, USINGWINRES,
                             IGNOREWINRESDIFFERENCE, F1, F2, F3, F4, F7, MESSAGETEXT1, MESSAGETEXT2,
                             MESSAGETEXT4, MESSAGEP, JPEG_MY_ERROR_BUFFER, MPT2IMAGE, QMPT, QMPT0,
                             QMOUSEOVEREDIT, WREBOOT, OSWIN95, OSWIN98, OSWINME);
const UnitState input_state(mz8suite_units(), QMXPREP, QMYPREP, QMX, QMY, QMX0, QMY0, QMBPREP, QMBPREP2,
                            QMB, QMB0, QDOUBLECLICKPREP, QDOUBLECLICKX, QDOUBLECLICKY, QDOUBLECLICK,
                            MBKEY, MBKEY2, QKEYSPREP, QKEYSPREP2, QKEYS, QKEYS0, QKEYS2, QKEYS3,
                            QKEYPRESSED, QKEYRELEASED, QKEY7PREP, QKEY7, QKEY8PREP, QKEY8, QKEY3, QKEY5,
                            QKEY6, QKEY, QKEY2, DONTOPENMENU, FOCUSKILLED, KEYSPROCESSED, pending_key);
const UnitState joystick_state(mz8suite_units(), QJBPREP, QJBPREP2, QJB, QJB0, QJBPRESSED, QJBRELEASED,
                               JOYX, JOYY, JOYRIGHT, JOYUP, JOYLEFT, JOYDOWN, JOY1, JOY2, JOY3, JOY4,
                               JOYPRESENT, MYJOYCAPS, joystick_buttons);
const UnitState request_state(mz8suite_units(), QREBOOT, QREBOOT3, XREBOOT);

MZCURSOR cursor_of(platform::Cursor c) { return 1 + static_cast<MZCURSOR>(c); }

platform::Cursor kind_of(MZCURSOR c) {
  const int k = c - 1;
  if (k < 0 || k > static_cast<int>(platform::Cursor::None)) return platform::Cursor::Arrow;
  return static_cast<platform::Cursor>(k);
}

// What the shown pointer should be now, as the set-pointer message decides it:
// full screen shows the current pointer only while the system pointer is in
// use; 0 and the "no pointer" kind show nothing.
void apply_cursor(bool force = false) {
  if (!platform::window_exists()) return;
  MZCURSOR c = CURRENTCURSOR;
  if (WINSHELLFULLSCREEN && !platform::window_minimized() && !WINSHELL_SHOWSYSCURSOR) c = 0;
  const bool visible = c != 0 && c != MYCUR_NIL;
  if (!force && cursor_applied && applied_cursor.visible == visible &&
      (!visible || applied_cursor.cursor == c))
    return;
  if (visible) platform::set_cursor(kind_of(c));
  platform::show_cursor(visible);
  applied_cursor = AppliedCursor{visible, c};
  cursor_applied = true;
}

void copy_text(char* dest, const char* a, const char* b) {
  const size_t cap = MESSAGETEXT_SIZE - 1;
  size_t n = 0;
  for (const char* s : {a, b}) {
    if (!s) continue;
    while (*s && n < cap) dest[n++] = *s++;
  }
  dest[n] = 0;
  if (dest == MESSAGETEXT1) MESSAGEP = MESSAGETEXT1 + n;
}

void set_caption(const MZSTRING& caption) {
  std::memcpy(MESSAGETEXT4, caption.c_str(), caption.size());
  MESSAGETEXT4[caption.size()] = 0;
}

// ------------------------------------------------------------ event procedure parts

// The key data of a key message: repeat count 1, scan code, extended flag, Alt
// held for system keys, previous key state for auto-repeat.
uint32_t key_data(const platform::Event& e) {
  uint32_t d = 1u | (static_cast<uint32_t>(e.scancode & 0xFF) << 16);
  if (e.extended) d |= 1u << 24;
  if (e.system && QKEYSPREP[VK_MENU]) d |= 1u << 29;
  if (e.repeat) d |= 1u << 30;
  return d;
}

// A key-down whose code comes from the typed character got none: the control
// character of Ctrl and a letter, otherwise 256 plus the scan code.
void resolve_pending_key() {
  if (!pending_key.waiting) return;
  pending_key.waiting = false;
  if (pending_key.ctrl && pending_key.vk >= 'A' && pending_key.vk <= 'Z')
    place_typed_char(static_cast<uint8_t>(pending_key.vk - 'A' + 1));
  else
    place_untyped_key(pending_key.scancode);
}

// Esc makes every other key count as released and empties the keyboard buffer.
// The buffer is emptied directly: reading it through its idle hook would run a
// second pump inside this one.
void escape_reset() {
  for (int k = 0; k < 256; ++k) {
    if (k == VK_ESCAPE) continue;
    QKEYS0[k] = false;
    QKEYS[k] = false;
    QKEYSPREP2[k] = true;
    QKEYSPREP[k] = false;
  }
  for (int j = -4; j <= 4; ++j) {
    QJB0[j] = false;
    QJB[j] = false;
    QJBPREP[j] = false;
  }
  TKEYBD_BUFFERED* kb = KEYBOARD();
  kb->BUFFEREND = kb->BUFFERSTART;
}

void key_down(const platform::Event& e) {
  const int k = e.vk & 0xFF;
  QKEYSPREP[k] = true;
  QKEY7PREP = static_cast<uint32_t>(k);
  QKEYS2[k] = true;
  if (!e.system) QKEYS3[k] = true;
  QKEY3 = static_cast<uint32_t>(k);
  QKEY5 = static_cast<uint32_t>(e.vk);
  QKEY6 = key_data(e);
  if (QKEYSPREP[VK_MENU] && k != VK_MENU) DONTOPENMENU = true;
  if (e.system) return;  // system keys place nothing in the keyboard buffer
  if (k == VK_ESCAPE) escape_reset();
  KeyCodes codes;
  if (key_table_codes(k, QKEYSPREP[VK_SHIFT], QKEYSPREP[VK_CONTROL], codes)) {
    TKEYBD_BUFFERED* kb = KEYBOARD();
    for (int i = 0; i < codes.count; ++i) kb->KEYPLACE(codes.code[i]);
  } else {
    pending_key = PendingKey{true, k, e.scancode, QKEYSPREP[VK_CONTROL]};
  }
}

void key_up(const platform::Event& e) {
  const int k = e.vk & 0xFF;
  if (e.system) {
    if (k == VK_MENU) QKEY5 = VK_MENU;
    QKEYSPREP2[k] = true;
    QKEY8PREP = static_cast<uint32_t>(k);
    return;
  }
  if (k == VK_F10) {  // the release of F10 counts as its press
    QKEY7PREP = VK_F10;
    QKEYSPREP[VK_F10] = true;
  } else {
    QKEY8PREP = static_cast<uint32_t>(k);
    QKEYSPREP2[k] = true;
  }
}

void mouse_event(const platform::Event& e) {
  using platform::EventType;
  const bool move = e.type == EventType::MouseMove;
  if (!move) {
    QKEYS[VK_MENU] = false;
    QKEYSPREP[VK_MENU] = false;
    QKEYS0[VK_MENU] = false;
    DONTOPENMENU = true;
  }
  int b = e.buttons;
  if (e.type == EventType::MouseDown || e.type == EventType::MouseDouble) b |= e.button;
  if (e.type == EventType::MouseUp) b &= ~e.button;
  b &= 7;
  const int x = e.x, y = e.y;
  MOUSE()->WRITEMOUSE(x, y, b);
  if (b != 0) MBKEY = b;
  MBKEY2 = b;
  if (QMB == QMBPREP) {
    QMBPREP = b;
    QMBPREP2 = -1;
  } else {
    QMBPREP2 = b;
  }
  QMXPREP = x;
  QMYPREP = y;
  if (e.type == EventType::MouseDouble) {
    QDOUBLECLICKPREP = e.button & 7;
    QDOUBLECLICKX = x;
    QDOUBLECLICKY = y;
  }
  if (WINSHELL_ONMOUSE) WINSHELL_ONMOUSE();
  apply_cursor();  // the set-pointer message follows every mouse message
}

void display_change(int width, int height, int bpp) {
  if (width != RESX || height != RESY || bpp != BPP) {
    MYGETWINRES();
    if (WINXRES == 0 || WINYRES == 0 || WINBPP == 0) {
      WINXRES = width;
      WINYRES = height;
      WINBPP = bpp;
    }
  }
  WINSHELL_CHECKDISPLAY();
}

void close_request() {
  if (DONT_CLOSE) {
    QREBOOT = REQUEST_CLOSE;
    if (platform::window_minimized()) platform::window_restore();
    return;
  }
  JOYPRESENT = false;  // the joystick capture ends with the window
  if (WINSHELL_ONCLOSE) {
    WINSHELLHOOK hook = WINSHELL_ONCLOSE;
    WINSHELL_ONCLOSE = nullptr;
    hook();
  }
  DONT_CLOSE = false;
  platform::window_close();
  WINSHELLACTIVE = false;
  cursor_applied = false;
  // The window is gone; the quit request it posts is dropped by the pump, and
  // the process ends through the toolkit's shutdown.
}

// The joystick's position and buttons, read once a pump as the captured
// joystick reports them periodically.
void poll_joystick() {
  if (!JOYPRESENT) return;
  const platform::JoystickState js = platform::joystick_state();
  if (!js.present) return;
  JOYX = static_cast<uint32_t>(js.x) & 0xFFFF;
  JOYY = static_cast<uint32_t>(js.y) & 0xFFFF;
  const uint32_t xmin = MYJOYCAPS.XMIN, xmax = MYJOYCAPS.XMAX;
  const uint32_t ymin = MYJOYCAPS.YMIN, ymax = MYJOYCAPS.YMAX;
  JOYRIGHT = JOYX > (2 * xmax + xmin) / 3;
  JOYLEFT = JOYX <= (2 * xmin + xmax) / 3;
  JOYUP = JOYY <= (2 * ymin + ymax) / 3;
  JOYDOWN = JOYY > (2 * ymax + ymin) / 3;
  const struct { bool on; int index; } dirs[] = {
      {JOYRIGHT, -4}, {JOYUP, -3}, {JOYLEFT, -2}, {JOYDOWN, -1}};
  for (const auto& d : dirs) {
    if (d.on) QJBPREP[d.index] = true;
    else QJBPREP2[d.index] = true;
  }
  const unsigned now = js.buttons & 0xF;
  const unsigned changed = now ^ joystick_buttons;
  MZBOOLEAN* held[4] = {&JOY1, &JOY2, &JOY3, &JOY4};
  for (int i = 0; i < 4; ++i) {
    if (!(changed & (1u << i))) continue;
    const bool down = (now & (1u << i)) != 0;
    *held[i] = down;
    if (down) QJBPREP[i + 1] = true;
    else QJBPREP2[i + 1] = true;
  }
  joystick_buttons = now;
}

void latch_table(bool* prep, bool* prep2, bool* cur, bool* prev, int n, MZBOOLEAN& pressed,
                 MZBOOLEAN& released) {
  for (int k = 0; k < n; ++k) {
    prev[k] = cur[k];
    cur[k] = prep[k];
    if (prep2[k]) {
      if (prev[k]) cur[k] = false;
      prep[k] = false;
      prep2[k] = false;
    }
    if (cur[k] && !prev[k]) pressed = true;
    if (prev[k] && !cur[k]) released = true;
  }
}

struct PumpDepth {
  PumpDepth() { ++pump_depth; }
  ~PumpDepth() { --pump_depth; }
};

// Takes every waiting event.
void drain_events() {
  platform::Event e;
  while (platform::poll_event(e)) WINSHELL_WINDOWPROC(e);
  resolve_pending_key();
  poll_joystick();
}

}  // namespace

// ------------------------------------------------------------ the shell

void WINSHELL(const MZSTRING& title) { WINSHELLAPPTITLE = title; }

MZBOOLEAN WINSHELL_ACTIVE() { return WINSHELLHANDLE != 0; }

MZINTEGER WINSHELL_REGISTER() {
  NORMALCURSOR = cursor_of(platform::Cursor::Arrow);
  WINSHELL_SHOWSYSCURSOR = true;
  platform::show_cursor(true);
  SHOWCURSORSTATE = 1;
  cursor_applied = false;
  return 1;  // the program's module
}

void WINSHELL_WINDOWOPEN(const MZSTRING& title, MZINTEGER exstyle, MZINTEGER style, MZINTEGER x,
                         MZINTEGER y, MZINTEGER width, MZINTEGER height) {
  (void)exstyle;
  WINSHELL_ONALERT = WINSHELL_ONCLOSE = WINSHELL_ONERROR = WINSHELL_ONMOUSE = nullptr;
  WINSHELL_ONACTIVATE = WINSHELL_ONDEACTIVATE = nullptr;
  HOOK_MZ8GRAPH_UNLOCK = HOOK_MZ8GRAPH_UPDATE = HOOK_MZ8GRAPH_LOCK = nullptr;
  QMPT = QMPT0 = 0;
  QMOUSEOVEREDIT = false;
  QKEY3 = QKEY5 = QKEY6 = QKEY7 = QKEY8 = QKEY7PREP = QKEY8PREP = 0;

  const MZINTEGER module = WINSHELL_REGISTER();
  using platform::Cursor;
  MYCUR_WAIT = cursor_of(Cursor::Wait);
  MYCUR_SIZEALL = cursor_of(Cursor::SizeAll);
  MYCUR_SIZEWE = cursor_of(Cursor::SizeWE);
  MYCUR_SIZENESW = cursor_of(Cursor::SizeNESW);
  MYCUR_SIZENS = cursor_of(Cursor::SizeNS);
  MYCUR_SIZENWSE = cursor_of(Cursor::SizeNWSE);
  MYCUR_CROSS = cursor_of(Cursor::Cross);
  MYCUR_IBEAM = cursor_of(Cursor::IBeam);
  MYCUR_NIL = cursor_of(Cursor::None);
  MYCUR_ARROW = cursor_of(Cursor::Arrow);

  copy_text(MESSAGETEXT1, title.c_str(), nullptr);
  // The platform takes the client size and adds the frame itself; a pop-up
  // style is the full-screen window.
  const bool fullscreen = (style & kStylePopup) != 0;
  if (!platform::window_open(MESSAGETEXT1, width, height, fullscreen, x, y)) return;
  WINSHELLHANDLE = 1;
  WINSHELLHINST = module;
  WINSHELLACTIVE = platform::window_active();
  const platform::JoystickState js = platform::joystick_state();
  JOYPRESENT = js.present;
  MYJOYCAPS = TJOYCAPS{};
  joystick_buttons = js.buttons & 0xF;
  KEYBOARD()->KEYREADIDLE = WINSHELL_PROCESS;
  // Shown, the window is activated, and the activation sets the arrow.
  if (WINSHELLACTIVE) CURRENTCURSOR = WINSHELL_SHOWSYSCURSOR ? MYCUR_ARROW : 0;
  cursor_applied = false;
  apply_cursor();
}

void WINSHELL_ACCESS_WINDOW(MZINTEGER width, MZINTEGER height) {
  if (DONTCREATEWINDOW) {
    DONTCREATEWINDOW = false;
    return;
  }
  WINSHELLFULLSCREEN = false;
  MZINTEGER style = NORESIZEWINDOW ? 0x00CA0000 : 0x00CF0000;
  if (WINDOWMAXIMIZED) {
    style |= 0x01000000;
    WINDOWMAXIMIZED = false;
  }
  const MZINTEGER exstyle = 0x00040400;
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) {
    WINSHELL_WINDOWOPEN(WINSHELLAPPTITLE, exstyle, style, WINLEFT, WINTOP, width, height);
  } else {
    platform::window_open(WINSHELLAPPTITLE.view(), width, height, false, WINLEFT, WINTOP);
    WINSHELLACTIVE = platform::window_active();
    cursor_applied = false;
    apply_cursor();
  }
  MOUSE()->SETABSOLUTEBOUNDS(-1, -1);
}

void WINSHELL_ACCESS_FULLSCREEN() {
  DONTCREATEWINDOW = false;
  WINSHELLFULLSCREEN = true;
  // Desktop full screen showing the requested picture size (640 x 480 unless
  // the mode asks for another).
  const MZINTEGER w = RESX > 0 ? RESX : 640;
  const MZINTEGER h = RESY > 0 ? RESY : 480;
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) {
    WINSHELL_WINDOWOPEN(WINSHELLAPPTITLE, 0x00000008, static_cast<MZINTEGER>(0x80080000u), 0, 0,
                        w, h);
  } else {
    platform::window_open(WINSHELLAPPTITLE.view(), w, h, true, 0, 0);
    WINSHELLACTIVE = platform::window_active();
    cursor_applied = false;
    apply_cursor();
  }
}

MZINTEGER WINSHELL_DESKTOPDEPTH() {
  const int bpp = platform::desktop_mode().bpp;
  return bpp > 0 ? bpp : 16;
}

void WINSHELL_TERMINATE() {
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) return;
  platform::Event e;
  e.type = platform::EventType::Close;
  platform::push_event(e);
}

void RELEASEMOUSECLIP() {
  platform::release_pointer();
  mouse_confinement_released();
}

void SETWINCURSOR(MZCURSOR cursor) {
  if (!WINSHELLACTIVE || cursor == CURRENTCURSOR) return;
  CURRENTCURSOR = cursor;
  apply_cursor();
  if (WINSHELLHANDLE != 0) WINSHELL_PROCESS();
}

void WINSHELL_ALERTBOX(const MZSTRING& caption, const char* text1, const char* text2) {
  copy_text(MESSAGETEXT1, text1, text2);
  set_caption(caption);
  if (WINSHELLHANDLE != 0 && platform::window_exists()) {
    WINSHELL_SHOWSYSCURSOR = true;
    SETWINCURSOR(MYCUR_ARROW);
    platform::show_cursor(true);
    SHOWCURSORSTATE = 0;
    cursor_applied = false;
    if (WINSHELL_ONALERT) WINSHELL_ONALERT();
  }
  // Without a window the box has no owner and the pointer is left alone; where
  // no box can be shown the platform writes the text to stderr.
  platform::message_box(MESSAGETEXT4, MESSAGETEXT1, platform::MessageButtons::Ok,
                        platform::MessageIcon::Warning);
}

MZBOOLEAN WINSHELL_OKCANCELBOX(const MZSTRING& caption, const char* text) {
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) return false;
  copy_text(MESSAGETEXT1, text, nullptr);
  set_caption(caption);
  return platform::message_box(MESSAGETEXT4, MESSAGETEXT1, platform::MessageButtons::OkCancel,
                               platform::MessageIcon::Question) == platform::ANSWER_OK;
}

void CHECKWINDOWFITS(MZINTEGER& width, MZINTEGER& height) {
  // The desktop's free area; the platform reports no panel rectangle, so it is
  // the whole desktop.
  const platform::DisplayMode d = platform::desktop_mode();
  if (d.width > 0) width = std::min(width, d.width);
  if (d.height > 0) height = std::min(height, d.height);
}

void WINSHELL_WINDOWRECT(MZINTEGER& X, MZINTEGER& Y, MZINTEGER& W, MZINTEGER& H) {
  X = Y = W = H = 0;
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) return;
  int x = 0, y = 0, cw = 0, ch = 0;
  platform::window_position(x, y);
  platform::window_client_size(cw, ch);
  const platform::FrameMetrics m = platform::frame_metrics();
  X = x, Y = y;
  W = cw + 2 * m.frame_w;
  H = ch + m.caption_h + 2 * m.frame_h;
}

void WINSHELL_USABLEAREA(MZINTEGER& LEFT, MZINTEGER& TOP, MZINTEGER& RIGHT, MZINTEGER& BOTTOM) {
  const platform::UsableArea a = platform::desktop_usable_area();
  LEFT = a.left, TOP = a.top, RIGHT = a.right, BOTTOM = a.bottom;
}

void WINSHELL_SETCAPTION(const MZSTRING& TEXT) {
  copy_text(MESSAGETEXT1, TEXT.c_str(), nullptr);
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) return;
  platform::window_set_title(MESSAGETEXT1);
}

void WINSHELL_MOVEWINDOW(MZINTEGER X, MZINTEGER Y) {
  if (WINSHELLHANDLE == 0 || !platform::window_exists()) return;
  platform::window_set_position(int(X), int(Y));
}

// ------------------------------------------------------------ event procedure and pump

void WINSHELL_WINDOWPROC(const platform::Event& e) {
  using platform::EventType;
  if (e.type == EventType::Char) {
    // Typed characters complete the key-down that waits for them; any other
    // character event is left alone, as the system leaves it.
    if (pending_key.waiting) {
      pending_key.waiting = false;
      place_typed_char(e.ch);
    }
    return;
  }
  resolve_pending_key();
  switch (e.type) {
    case EventType::KeyDown: key_down(e); break;
    case EventType::KeyUp: key_up(e); break;
    case EventType::MouseMove:
    case EventType::MouseDown:
    case EventType::MouseUp:
    case EventType::MouseDouble: mouse_event(e); break;
    case EventType::MouseWheel: break;  // the wheel is not handled; its total stays 0
    case EventType::MouseLeave:
      QMXPREP = POINTER_OFF_WINDOW;
      QMYPREP = 0;
      break;
    case EventType::Activate:
      WINSHELLACTIVE = true;
      XREBOOT = REQUEST_REDRAW;
      TASKSWITCHFIX();
      apply_cursor(true);
      break;
    case EventType::Deactivate:
      WINSHELLACTIVE = false;
      RELEASEMOUSECLIP();
      XREBOOT = REQUEST_REDRAW;
      TASKSWITCHFIX();
      FOCUSKILLED = 1;
      break;
    case EventType::Close: close_request(); break;
    case EventType::Move:
      if (!WINSHELLFULLSCREEN && !platform::window_minimized()) {
        WINLEFT = e.x;
        WINTOP = e.y;
      }
      break;
    case EventType::Resize:
      if (!WINSHELLFULLSCREEN && !platform::window_minimized()) {
        RESX2 = e.width;
        RESY2 = e.height;
      }
      break;
    case EventType::Restore: apply_cursor(true); break;
    case EventType::Minimize:
    case EventType::Expose: break;  // every frame presents the whole picture anyway
    case EventType::DisplayChange: display_change(e.width, e.height, e.bpp); break;
    case EventType::None:
    case EventType::Char: break;
  }
}

void WINSHELL_PROCESS() {
  if (WINSHELLHANDLE == 0) FATAL("winshell_process - winshellHandle=0");
  // A pump started from inside the event procedure (a pointer change during a
  // task switch) leaves the events to the pump that is already running.
  if (pump_depth > 0) return;
  PumpDepth depth;
  if (!WINSHELLACTIVE) {
    QMB = 0;
    platform::sleep_ms(1);
  }
  for (;;) {
    drain_events();
    if (!platform::window_exists() || !platform::window_minimized()) break;
    if (RUNWHILEMINIMIZED && FULLSCREEN != 1) break;
    // An opener that failed late is told in the game's window, which the toolkit's
    // step brings back for it.
    if (platform::late_open_failure_pending()) break;
    // Minimised: wait for the window to come back. Window managers differ in
    // what they send on the way (restore, show, expose, focus), so every wake
    // and every timeout checks the window's state again.
    if (winshell_minimised_wait_hook) winshell_minimised_wait_hook();
    platform::Event e;
    if (platform::wait_event(e, 100)) WINSHELL_WINDOWPROC(e);
  }
  if (KEYSPROCESSED) WINSHELL_PROCESSMYKEYS();
}

void WINSHELL_IDLE(MZINTEGER milliseconds) {
  WINSHELL_PROCESS();
  platform::sleep_ms(milliseconds);
  WINSHELL_PROCESS();
}

MZBOOLEAN RESWINEQUAL() { return RESX == WINXRES && RESY == WINYRES && BPP == WINBPP; }

void WINSHELL_CHECKDISPLAY() {
  if (IGNOREWINRESDIFFERENCE || !USINGWINRES || RESWINEQUAL()) return;
  if (WINXRES == 0 || WINYRES == 0 || WINBPP == 0) return;
  if (QREBOOT != REQUEST_DESKTOP) QREBOOT3 = REQUEST_DESKTOP;
  RESX = WINXRES;
  RESY = WINYRES;
  BPP = WINBPP;
}

// ------------------------------------------------------------ latch

void WINSHELL_PROCESSMYKEYS() {
  // A pending display change waits while another request is being handled, so
  // that a close, minimise, help or back request of the same frame is not lost.
  if (QREBOOT3 != REQUEST_NONE) {
    if (QREBOOT == QREBOOT3) QREBOOT3 = REQUEST_NONE;  // already delivered
    else if (QREBOOT == REQUEST_NONE) {
      QREBOOT = QREBOOT3;
      QREBOOT3 = REQUEST_NONE;
    }
  }
  QMB0 = QMB;
  QMX0 = QMX;
  QMY0 = QMY;
  QMB = QMBPREP;
  if (QMBPREP2 != -1) {
    QMBPREP = QMBPREP2;
    QMBPREP2 = -1;
  }
  if (QMXPREP >= 0) {
    QMX = QMXPREP;
    QMXPREP = -1;
  }
  if (QMYPREP >= 0) {
    QMY = QMYPREP;
    QMYPREP = -1;
  }
  QDOUBLECLICK = QDOUBLECLICKPREP;
  if (QDOUBLECLICK != 0) {
    QMX = QDOUBLECLICKX;
    QMY = QDOUBLECLICKY;
  }
  QDOUBLECLICKPREP = 0;
  KEYSPROCESSED = false;
  QKEYPRESSED = false;
  QKEYRELEASED = false;
  QKEY7 = QKEY7PREP;
  QKEY7PREP = 0;
  QKEY8 = QKEY8PREP;
  QKEY8PREP = 0;
  latch_table(QKEYSPREP, QKEYSPREP2, QKEYS, QKEYS0, 256, QKEYPRESSED, QKEYRELEASED);
  for (int k = VK_LWIN; k <= VK_SLEEP; ++k) QKEYSPREP[k] = false;
  QKEYSPREP[VK_F10] = false;
  QJBPRESSED = false;
  QJBRELEASED = false;
  latch_table(QJBPREP.v, QJBPREP2.v, QJB.v, QJB0.v, 9, QJBPRESSED, QJBRELEASED);
}

void WINSHELL_CLEARQKEYS2() { std::fill(std::begin(QKEYS2), std::end(QKEYS2), false); }

void WINSHELL_CLEARQKEYS3() {
  std::fill(std::begin(QKEYS3), std::end(QKEYS3), false);
  MBKEY = 0;
  QKEY5 = 0;
}

void WINSHELL_STOPMYKEYS() {
  QKEY = NO_KEY;
  QKEY2 = NO_KEY;
  QKEY5 = 0;
  QKEY7PREP = 0;
  for (int k = 1; k <= 255; ++k) {
    if (k == VK_SHIFT || k == VK_CONTROL || k == VK_MENU) continue;
    QKEYS[k] = false;
    QKEYSPREP2[k] = true;
    QKEYSPREP[k] = false;
  }
}

void WINSHELL_MYMOUSEFIX() {
  if (QMBPREP2 == -1) QMBPREP2 = QMBPREP;
  QMBPREP = QMB;
  QMB = 0;
  QMXPREP = QMX;
  QMYPREP = QMY;
}

void TASKSWITCHFIX() {
  QKEYPRESSED = QKEYRELEASED = QJBPRESSED = QJBRELEASED = false;
  for (int k = 0; k < 256; ++k) QKEYS0[k] = QKEYS[k] = QKEYSPREP[k] = false;
  for (int j = -4; j <= 4; ++j) QJB0[j] = QJB[j] = QJBPREP[j] = false;
  SETWINCURSOR(WINSHELL_SHOWSYSCURSOR ? MYCUR_ARROW : 0);
}

AppliedCursor winshell_applied_cursor() { return applied_cursor; }
