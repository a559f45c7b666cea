// Pop-up menus: the menu markup measured and its items painted, the menu opened, driven by
// mouse and keys through one level of sub-menus, and its result.
#include "platform/vkeys.h"
#include "quelso2/qmenu.h"

#include <algorithm>
#include <cmath>

#include "mz8suite/convert.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qbevel.h"
#include "quelso2/qbuttons.h"
#include "quelso2/qcaption.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "quelso2/qpresent.h"
#include "quelso2/qreset.h"
#include "quelso2/qscroll.h"
#include "quelso2/qsprites.h"
#include "quelso2/qstrlist.h"
#include "quelso2/quelso2.h"
#include "quelso2/qupdate.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwidgets.h"
#include "quelso2/qtooltip.h"

// Runs a modal drop-down menu on VIDEO123 and returns the choice as a number. QMENU2 joins the
// list into one markup string, menu_layout parses it into items with tops and widths, the panel
// unfolds, and paint_item then registers a button per enabled item whose event is the item's
// number. interact turns keys, clicks and arrows into QEVENT, which QMENU2 maps to the answer. A
// sub-menu is QMENU2 calling itself, with MENULAYER counting the nesting. Callers set MENUBUTTON,
// QMENUFORCEWIDTH and the image tables beforehand. Opening calls open_dropdown, then
// open_dropdown_level; closing leaves that level before close_dropdown deals with the closing
// click.
MZINTEGER QM[MENU_ITEMS + 1] = {}, QN[MENU_ITEMS + 1] = {}, QO[MENU_ITEMS + 1] = {};
MZINTEGER QM2[MENU_ITEMS + 1][MENU_ITEMS + 1] = {}, QN2[MENU_ITEMS + 1][MENU_ITEMS + 1] = {},
          QO2[MENU_ITEMS + 1][MENU_ITEMS + 1] = {};
TIMAGE* SP2P[MAXSP2P + 1] = {};

MZINTEGER MENUHEIGHT = 18, MENUGAP = 1, MENUBORDER = 5, MENUFONT = 100;
MZINTEGER MENUC1 = 230, MENUC2 = 230, MENUC3 = 220, MENUC4 = 230, MENUC5 = 230, MENUC6 = 220;
MZINTEGER QMENUFORCEWIDTH = 0;
MZINTEGER MENUBUTTON = 0, MENUBUTTONX1 = -1, MENUBUTTONY1 = 0, MENUBUTTONX2 = 0, MENUBUTTONY2 = 0, MENUBUTTONZ = 0;
MZINTEGER MENUSPEED = 800, MENUSTARTATBOTTON = 0, MENULAYER = 0;
MZINTEGER LISTBOXFONT = 1, LISTBOXLOCATION = 0, MESSAGEFONT = 95;
QMenuResponderProc QMENURESPONDERP = nullptr;

namespace {

// SP2P is emptied here because CLEARMENUIMAGES, which also runs whenever an outermost menu ends,
// leaves that icon table alone.
void clear_tables() {
  CLEARMENUIMAGES();
  std::fill(std::begin(SP2P), std::end(SP2P), nullptr);
}

const UnitReset menu_tables(quelso2_units(), clear_tables);
const UnitState menu_state(quelso2_units(), MENUHEIGHT, MENUGAP, MENUBORDER,
                           MENUFONT, MENUC1, MENUC2, MENUC3, MENUC4, MENUC5, MENUC6, QMENUFORCEWIDTH, MENUBUTTON,
                           MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2, MENUBUTTONZ, MENUSPEED,
                           MENUSTARTATBOTTON, MENULAYER, LISTBOXFONT, LISTBOXLOCATION, MESSAGEFONT,
                           QMENURESPONDERP);

// Control characters of the markup. A sub-menu is enclosed between two kSubMenu characters, while
// kTick and kBox stand alone and set the item's mark.
constexpr char kSubMenu = 3, kTick = 1, kBox = 2;

TFONT* menu_font() { return font_of_code(MENUFONT); }

// Font code 0 means the fixed-width RAWFONT1, whose cell width serves for any character. A font
// that is not there measures 0, so the layout still completes.
MZINTEGER char_width(char c) {
  if (MENUFONT == 0) return RAWFONT1 ? RAWFONT1->CHARSIZEX : 0;
  TFONT* f = menu_font();
  return f ? f->TEXTWIDTH(MZSTRING(c)) : 0;
}

MZINTEGER text_width(const std::string& s) {
  if (MENUFONT == 0) return RAWFONT1 ? MZINTEGER(s.size()) * RAWFONT1->CHARSIZEX : 0;
  TFONT* f = menu_font();
  return f ? f->TEXTWIDTH(MZSTRING(s)) : 0;
}

// An image a menu item names, when its table holds it; painting reports an entry past its
// table, measuring reads quietly.
TIMAGE* item_image(int table, MZINTEGER item, MZINTEGER n, bool report) {
  // An entry of 0 or less means no image, which is why clearing the tables with zeros is enough.
  if (n <= 0) return nullptr;
  switch (table) {
    case 0:
      if (n <= QIMAGEN) return QIMAGE[n];
      if (report)
        QRUNTIMEERROR("qMenu -> printCurrentMenuItem/nqM[" + I2S(item) + "] > qImageN/nqImageN = " + I2S(QIMAGEN));
      return nullptr;
    case 1:
      if (n <= SPN && n <= MAXSPN) return SPP[n];
      if (report) QRUNTIMEERROR("qMenu -> printCurrentMenuItem/nqN[" + I2S(item) + "] > SpN/nSpN = " + I2S(SPN));
      return nullptr;
    default:
      if (n <= MAXSP2P) return SP2P[n];
      if (report) QRUNTIMEERROR("qMenu -> printCurrentMenuItem/nqO[" + I2S(item) + "] > 300/nqO = " + I2S(n));
      return nullptr;
  }
}

// The images of item i (1-based) that exist, in order; items past the tables have none.
std::vector<TIMAGE*> item_images(MZINTEGER i, bool report) {
  std::vector<TIMAGE*> out;
  if (i < 1 || i > MENU_ITEMS) return out;
  // The order QM, QN, QO is also the left-to-right order in which paint_item places an item's
  // images.
  const MZINTEGER* tables[3] = {QM, QN, QO};
  for (int t = 0; t < 3; ++t)
    if (TIMAGE* img = item_image(t, i, tables[t][i], report)) out.push_back(img);
  return out;
}

}  // namespace

// Entry 0 is cleared too although items count from 1. The sub-menu tables go as well, so this must
// wait until the outermost menu is done: opening a sub-menu reads its row from QM2, QN2 and QO2.
void CLEARMENUIMAGES() {
  std::fill(std::begin(QM), std::end(QM), 0);
  std::fill(std::begin(QN), std::end(QN), 0);
  std::fill(std::begin(QO), std::end(QO), 0);
  for (auto* t : {QM2, QN2, QO2})
    for (int i = 0; i <= MENU_ITEMS; ++i) std::fill(std::begin(t[i]), std::end(t[i]), 0);
}

// QMENU2 calls this right after shading its panel, so colours set by a caller last for one menu
// and its sub-menus open in the defaults.
void RESTOREDEFAULTMENUCOL() {
  MENUC1 = 230;
  MENUC2 = 230;
  MENUC3 = 220;
  MENUC4 = 230;
  MENUC5 = 230;
  MENUC6 = 220;
}

// MENUFONT becomes 95 here, not the 100 it is initialised with.
void reset_font_codes() {
  MENUFONT = 95;
  MESSAGEFONT = 95;
  LISTBOXFONT = 1;
}

// Nothing is put between the strings, so an item may run across a string boundary and a new item
// needs its own "/". QMENU2 relies on this when it cuts a sub-menu's markup into pieces.
std::string menu_markup(const TSTRLIST& list) {
  std::string s;
  for (MZINTEGER i = 1; i <= list.STRN; ++i) s += list.GETSTR(i).str();
  return s;
}

// Walks the markup once, collecting text into the current item until a "/" ends it. Empty markup
// still gives one empty item. Widths come from the current MENUFONT and heights from MENUHEIGHT,
// MENUGAP and MENUBORDER, so these must not change between measuring and painting.
MenuLayout menu_layout(const std::string& t) {
  MenuLayout out;
  const MZINTEGER row = MENUHEIGHT + MENUGAP, half = (MENUHEIGHT + MENUGAP) / 2;
  // Two borders above and two below the items, less the gap that the last row does not need. With
  // the initial values one item gives 20 - 1 + 19 = 38: 10 above, a row of 18, 10 below.
  out.H = 4 * MENUBORDER - MENUGAP;
  MZINTEGER cy = 2 * MENUBORDER;
  MenuItemLayout item;
  int target = 0;  // 0 left label, 1 right label, 2 tooltip
  // Tooltip text never widens the item, as it is not drawn in the row.
  auto append = [&](char c, bool counts) {
    if (target == 0) item.left += c;
    if (target == 1) item.right += c;
    if (target == 2) item.tooltip += c;
    if (counts && target != 2) item.width += char_width(c);
  };
  auto end_item = [&] {
    item.top = cy;
    out.items.push_back(item);
    out.H += row;
    item = MenuItemLayout();
    target = 0;
  };
  const size_t n = t.size();
  // Reading past the end gives '\0', so a case that must tell a real zero byte from the end also
  // tests i + 1 < n.
  auto at = [&](size_t i) { return i < n ? t[i] : '\0'; };
  bool ended_by_separator = false;
  for (size_t i = 0; i < n;) {
    const char c = t[i], next = at(i + 1);
    ended_by_separator = false;
    if (c == '/') {
      if (next == '/') {
        append('/', true);
        i += 2;
        continue;
      }
      end_item();
      ++i;
      // "/-/" and a final "/-": a gap of half a row, no item.
      if (at(i) == '-' && (i + 1 >= n || at(i + 1) == '/')) {
        // With rows of 19 pixels the gap is 9, so in "A/-/B" A is at 10 and B at 10 + 9 + 19 = 38.
        // Skipping two characters also consumes the "/" after the dash, which would otherwise end
        // an empty item.
        cy += half;
        out.H += half;
        i += 2;
        cy += row;
        ended_by_separator = i >= n;
        if (i >= n) cy -= row;
        continue;
      }
      cy += row;
      continue;
    }
    switch (c) {
      // From here the text goes to the right label; the 35 pixels keep the two labels apart.
      case '|':
        target = 1;
        item.width += 35;
        ++i;
        break;
      case '~':
        if (next == '~') {
          append('~', false);
          i += 2;
        } else {
          target = 2;
          item.has_tooltip = true;
          ++i;
        }
        break;
      // "&&" is a literal "&". Otherwise the next character is both shown and made a key: "E&xit"
      // gives the label "Exit", underline 2 and keys "&x". In a right label the key works but
      // nothing is underlined.
      case '&':
        if (next == '&') {
          append('&', true);
        } else if (i + 1 < n) {
          if (target == 0) item.underline = MZINTEGER(item.left.size()) + 1;
          item.keys += '&';
          item.keys += next;
          append(next, true);
        }
        i += 2;
        break;
      // Adds a key without showing it, so the width stays the same.
      case '#':
        if (i + 1 < n) {
          item.keys += '#';
          item.keys += next;
        }
        i += 2;
        break;
      // The byte after "@" is the result code: "@A" gives 65, which QMENU2 returns as 1065. "@"
      // followed by a zero byte is a literal "@", and "@" at the very end leaves the code at 0,
      // meaning none.
      case '@':
        if (i + 1 < n && next == '\0')
          append('@', true);
        else
          item.code = uint8_t(next);
        i += 2;
        break;
      case '!':
        item.disabled = true;
        ++i;
        break;
      case kTick:
      case kBox:
        item.mark = c == kTick ? 1 : 2;
        item.width += 20;
        ++i;
        break;
      // Copies everything up to the closing kSubMenu unparsed; the sub-menu's own QMENU2 call
      // parses it later. A character 3 directly after "@" is an item code inside the sub-menu and
      // does not close it.
      case kSubMenu: {
        item.has_sub = true;
        item.width += 60;
        size_t j = i + 1;
        while (j < n && !(t[j] == kSubMenu && !(j > i + 1 && t[j - 1] == '@'))) item.sub += t[j++];
        if (j >= n) {
          QRUNTIMEERROR("error getNextLetter=-1, but it is still getting a sub menu");
          i = n;  // the text ends here, for measuring and painting alike
        } else {
          i = j + 1;
        }
        break;
      }
      default:
        append(c, true);
        ++i;
        break;
    }
  }
  // The last item has no "/" after it and is closed here, unless the markup ended in a separator,
  // which has no item of its own.
  if (!ended_by_separator) end_item();
  MZINTEGER wmax = 0;
  // The 30 pixels cover borders and margins. A left label of 50 and a right one of 30 pixels give
  // 50 + 35 + 30 + 30 = 145, and a 16 pixel image makes that 161.
  for (size_t k = 0; k < out.items.size(); ++k) {
    const MenuItemLayout& it = out.items[k];
    MZINTEGER w = it.width + 30;
    wmax = std::max(wmax, w);
    for (TIMAGE* img : item_images(MZINTEGER(k) + 1, false)) wmax = std::max(wmax, w + img->MYWIDTH);
  }
  out.W = wmax;
  return out;
}

namespace {

// One open menu.
struct Menu {
  // H is the full height and H2 the part unfolded so far. Y may move up while the menu unfolds, so
  // later code must use this Y and not the one the caller passed.
  MZINTEGER X = 0, Y = 0, W = 0, H = 0, H2 = 0, Z = 0;
  MenuLayout layout;
  TIMAGE* back = nullptr;   // the screen under the menu
  TIMAGE* panel = nullptr;
  // The buttons are only referred to; the destructor frees just the two images. keyptr is the item
  // under the keyboard highlight, 0 for none.
  PBUTTON opener = nullptr;
  MZINTEGER keyptr = 0;
  PBUTTON highlighted = nullptr;

  ~Menu() {
    delete back;
    delete panel;
  }
  MZINTEGER count() const { return MZINTEGER(layout.items.size()); }
  // Gives null outside 1 to count(), so an event number can be looked up without a test of its
  // own.
  const MenuItemLayout* item(MZINTEGER i) const { return i >= 1 && i <= count() ? &layout.items[size_t(i - 1)] : nullptr; }
};

// One step of the modal loop with the tests that end the opening.
bool CHECKMENUB(Menu& m) {
  UPDATEQUELSO();
  bool ends = QEVENT > 0 || QREBOOT != REQUEST_NONE || QKEY == VK_ESCAPE;
  // Only a fresh press outside the unfolded part ends the opening. Before unfolding H2 is 0, so a
  // fresh press anywhere does.
  if (QMB != 0 && QMB0 == 0 && !(QMX >= m.X && QMX < m.X + m.W && QMY >= m.Y && QMY < m.Y + m.H2)) ends = true;
  if (key_newly_pressed(VK_LEFT)) {
    QEVENT = DROPDOWN_LEFT;
    ends = true;
  }
  if (key_newly_pressed(VK_RIGHT)) {
    QEVENT = DROPDOWN_RIGHT;
    ends = true;
  }
  return ends;
}

// Returns the y that centres the text in a row starting at y, with a small lift depending on the
// font. For a row of 18 and text 12 high, the default case gives y + 3 - 3 = y. Fonts 95 and 100
// use the cell height, so their baseline does not vary with the label.
MZINTEGER text_top(MZINTEGER y, const std::string& s) {
  TFONT* f = menu_font();
  const MZINTEGER th = MENUFONT == 0 ? (RAWFONT1 ? RAWFONT1->CHARSIZEY : 0) : (f ? f->TEXTHEIGHT(MZSTRING(s)) : 0);
  switch (MENUFONT) {
    case 0: return y + (MENUHEIGHT - th) / 2;
    case 1:
    case 4: return y + (MENUHEIGHT - th) / 2 - 3;
    case 95:
    case 100: return y + (MENUHEIGHT - (f ? f->CHARSIZEY : 0)) / 2 - 1;
    default: return y + (MENUHEIGHT - th) / 2 - 3;
  }
}

// NY counts from 1 and must be within the layout. The clip keeps wide images and labels inside the
// row.
void paint_item(Menu& m, MZINTEGER ny) {
  const MenuItemLayout& it = m.layout.items[size_t(ny - 1)];
  const MZINTEGER B = MENUBORDER, R = m.X + m.W, H1 = MENUHEIGHT + MENUGAP, cy = m.Y + it.top;
  const ClipScope row(VIDEO123, m.X + 2 * B, cy, R - 1 - 2 * B, cy + H1 - 2);
  if (it.mark != 0 && 59 + it.mark - 1 <= QIMAGEN && QIMAGE[59 + it.mark - 1])
    QIMAGE[59 + it.mark - 1]->PASTE(VIDEO123, m.X + 15, cy + 3);
  if (it.has_sub && 52 <= QIMAGEN && QIMAGE[52])
    QIMAGE[52]->PASTE(VIDEO123, R - 23, cy + (H1 - QIMAGE[52]->MYHEIGHT) / 2);
  // Running offset of the row's contents: a mark takes 20 pixels, each image its width, and the
  // label starts after them.
  MZINTEGER s = it.mark != 0 ? 20 : 0;
  for (TIMAGE* img : item_images(ny, true)) {
    img->PASTE(VIDEO123, m.X + 2 * B + 2 + s, cy + (MENUHEIGHT - img->MYHEIGHT) / 2);
    s += img->MYWIDTH;
  }
  // A disabled item gets a drawn frame but no registered button, so neither a click nor its key
  // can produce its event.
  if (it.disabled) {
    BUTTON(1, m.X + 2 * B, cy, R - 1 - 2 * B, cy + H1 - 2);
  } else {
    // The button's caption carries just the keys and the tooltip; the visible labels are drawn
    // below. The button number ny is what interact later sees in QEVENT.
    const ButtonStyleScope style;
    BUTTONFONT = -1;
    MZSTRING caption(it.keys);
    if (it.has_tooltip) caption += "~" + FORBUTTON(MZSTRING(it.tooltip));
    QBUTTON(ny, 1, m.X + 2 * B, cy, m.W - 4 * B, H1 - 1, caption);
  }
  const uint32_t col = it.disabled ? QMENUTEXTCOLORDISABLED : QMENUTEXTCOLOR;
  if (TFONT* f = MENUFONT == 0 ? RAWFONT1 : menu_font()) {
    UNDERLINE(f, m.X + 2 * B + s + 5, text_top(cy, it.left), it.underline, MZSTRING(it.left), col);
    // The right label is left out for an item with a sub-menu, whose image from QIMAGE[52] takes
    // the right edge.
    if (!it.has_sub && !it.right.empty())
      UNDERLINE(f, R - 5 - 2 * B - text_width(it.right), text_top(cy, it.right), -1, MZSTRING(it.right), col);
  }
}

void paint_frame_and_items(Menu& m) {
  VIDEO123->BOX(m.X, m.Y, m.X + m.W - 1, m.Y + m.H - 1, MENUBORDERDARKCOLOUR);
  BUTTON(m.Z, m.X + 1, m.Y + 1, m.X + m.W - 2, m.Y + m.H - 2);
  UNBUTTON(1, m.X + MENUBORDER, m.Y + MENUBORDER, m.X + m.W - 1 - MENUBORDER, m.Y + m.H - 1 - MENUBORDER);
  QCOLOR = QBLACK;
  if (m.count() > MENU_ITEMS)
    QRUNTIMEERROR("qMenu/nmore items than the image tables hold/nitems = " + I2S(m.count()) +
                  "/nthe items past " + I2S(MENU_ITEMS) + " show no images");
  for (MZINTEGER i = 1; i <= m.count(); ++i) paint_item(m, i);
}

// Puts back the button image that NEXTITEM stored before highlighting. With keyptr at 0, the next
// Down starts at the first item and Up at the last.
void unhighlight(Menu& m) {
  if (m.highlighted) QBUTTONPASTEIMAGE(m.highlighted);
  m.highlighted = nullptr;
  m.keyptr = 0;
}

// Moves the keyboard highlight by DIR, skipping disabled items and wrapping.
void NEXTITEM(Menu& m, MZINTEGER dir) {
  if (m.highlighted) QBUTTONPASTEIMAGE(m.highlighted);
  m.highlighted = nullptr;
  // The count of tries bounds the search: with three disabled items it looks at each once, and the
  // fourth try gives up with no highlight. Wrapping comes before the lookup, so item() cannot be
  // null there.
  for (MZINTEGER tries = 1;; ++tries) {
    m.keyptr += dir;
    if (tries > m.count()) {
      m.keyptr = 0;
      return;
    }
    if (m.keyptr > m.count()) m.keyptr = 1;
    if (m.keyptr < 1) m.keyptr = m.count();
    if (PBUTTON b = m.item(m.keyptr)->disabled ? nullptr : QBUTTONOF(m.keyptr)) {
      QBUTTONSTOREIMAGE(b);
      QBUTTONLOLIGHT(b);
      m.highlighted = b;
      return;
    }
  }
}

bool inside_menu(const Menu& m) { return QMX >= m.X && QMX < m.X + m.W && QMY >= m.Y && QMY < m.Y + m.H; }

// The interaction loop; false when the menu ended without a choice (QEVENT tells DROPDOWN_LEFT or
// DROPDOWN_RIGHT).
void interact(Menu& m, bool skip_first_step) {
  for (bool first = true;; first = false) {
    // After a sub-menu closed without a choice, QMENU2 sets QKEY to 254 and the first update is
    // skipped, so this menu reacts to the input as the sub-menu left it. After Left, QKEY is
    // NO_KEY and a normal step runs.
    if (!(first && skip_first_step && QKEY != NO_KEY)) {
      QMPT = 0;
      UPDATEQUELSO();
      if (QREBOOT != REQUEST_NONE) return;
      if (QEVENT == DROPDOWN_ESC) {
        QEVENT = 0;
        return;
      }
      if (FOCUSKILLED > 0) return;
    }
    if (key_newly_pressed(VK_MENU)) {
      DONTOPENMENU = true;
      return;
    }
    if (key_newly_pressed(VK_CONTROL) || key_newly_pressed(VK_SHIFT)) return;
    // Enter and Space choose the highlighted item and do nothing without one; Up and Down move the
    // highlight. QKEY5 is zeroed so that one key press acts once.
    switch (QKEY5) {
      case 13:
      case 32:
        QKEY5 = 0;
        if (m.keyptr > 0) QEVENT = m.keyptr;
        break;
      case 38:
        QKEY5 = 0;
        NEXTITEM(m, -1);
        break;
      case 40:
        QKEY5 = 0;
        NEXTITEM(m, 1);
        break;
      case 91:
      case 92:
      case 93:
      case 94:
      case 95: QKEY5 = 0; return;
      default: break;
    }
    if (key_newly_pressed(VK_LEFT)) QEVENT = DROPDOWN_LEFT;
    // On an item with a sub-menu Right counts as choosing it, which opens the sub-menu; elsewhere
    // it ends the menu with DROPDOWN_RIGHT.
    if (key_newly_pressed(VK_RIGHT)) {
      const MenuItemLayout* it = m.item(m.keyptr);
      QEVENT = it && it->has_sub ? m.keyptr : DROPDOWN_RIGHT;
    }
    // Using the mouse inside the menu drops the keyboard highlight, so Enter no longer picks the
    // item it was on. A new press outside closes the menu.
    if (QMX != QMX0 || QMY != QMY0 || QMB != QMB0) {
      if (inside_menu(m) && m.highlighted) unhighlight(m);
      if (QMB != 0 && QMB != QMB0 && !inside_menu(m)) return;
    }
    if (QEVENT != 0) return;
  }
}

// The normal look is stored first, because close_dropdown pastes it back.
void press_opener(PBUTTON b) {
  QBUTTONSTOREIMAGE(b);
  if (MENUBUTTONX1 == -1) {
    QBUTTONDOWN(b);
  } else {
    UNBUTTON(MENUBUTTONZ, MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2);
    UNBUTTON(MENUBUTTONZ, MENUBUTTONX1, MENUBUTTONY1, MENUBUTTONX2, MENUBUTTONY2);
  }
}

}  // namespace

// The opening button shown pressed and the end of any scroll-bar hold, as a menu or list opens.
PBUTTON open_dropdown() {
  PBUTTON opener = nullptr;
  // MENUBUTTON and its rectangle serve one opening. They are reset here so that a sub-menu opened
  // later does not take the same button as its opener.
  if (MENUBUTTON > 0) {
    opener = QBUTTONOF(MENUBUTTON);
    if (opener) press_opener(opener);
    MENUBUTTONX1 = -1;
    VIDEOMYUPDATE();
    MENUBUTTON = 0;
  }
  if (QSTATE == 2 || QSTATE == 4) CLEARSTATE24();
  if (QSTATE == 3 || QSTATE == 5) CLEARSTATE35();
  CLEARTOOLTIP();
  return opener;
}

// The click that closed a menu or list passed on to the screen below, unless it was on the
// opening button.
void close_dropdown(PBUTTON opener) {
  if (opener) {
    QBUTTONPASTEIMAGE(opener);
    if (QMB > 0 && !pointer_in(*opener)) WINSHELL_MYMOUSEFIX();
  } else {
    WINSHELL_MYMOUSEFIX();
  }
}

// The level of a menu or list with its hidden Esc button (DROPDOWN_ESC, at once).
InstanceScope open_dropdown_level() {
  InstanceScope level(QINSTANCE + 1);
  QCLEAROBJECTS();
  // A button left under this number is removed first, so that QBUTTONOF(DROPDOWN_ESC) cannot find
  // a stale one.
  if (PBUTTON old = QBUTTONOF(DROPDOWN_ESC)) QCLEARBUTTON(old);
  if (PBUTTON esc = QBUTTON(DROPDOWN_ESC, 0, 0, 0, 0, 0, MZSTRING("#") + char(VK_ESCAPE))) esc->BTYPE = BTYPE_PRESS;
  return level;
}

MZINTEGER QMENU2(MZINTEGER Z, MZINTEGER X, MZINTEGER Y, TSTRLIST* STRLIST) {
  if (!INIT2COMPLETE) FATAL("function: qMenu/ninit2complete = FALSE");
  FOCUSKILLED = 0;
  MZINTEGER answer = 0;
  // A scripted answer returns before anything is drawn or MENULAYER changes, so the one-shot
  // settings have to be put back here as well.
  if (QMENURESPONDERP && QMENURESPONDERP(STRLIST ? menu_markup(*STRLIST) : std::string(), answer)) {
    MENUBUTTON = 0;
    MENUBUTTONX1 = -1;
    QMENUFORCEWIDTH = 0;
    if (MENULAYER == 0) CLEARMENUIMAGES();
    QEVENT = 0;
    return answer;
  }
  Menu m;
  m.Z = Z;
  m.opener = open_dropdown();
  VIDEOMYUPDATE();
  MENULAYER += 1;
  DEACTIVATEEDIT();
  QEVENT = 0;

  m.layout = menu_layout(STRLIST ? menu_markup(*STRLIST) : std::string());
  const MZINTEGER sw = VIDEO123->MYWIDTH, sh = VIDEO123->MYHEIGHT;
  // The forced width is a minimum, and the screen width is the limit. It is zeroed at once so that
  // it does not reach a sub-menu.
  m.W = std::min(std::max(m.layout.W, QMENUFORCEWIDTH), sw);
  QMENUFORCEWIDTH = 0;
  m.H = m.layout.H;
  if (m.opener && X == -1) X = m.opener->X;
  if (m.opener && Y == -1) Y = m.opener->Y + m.opener->H;
  // Below -3 the value names the right edge: X = -200 with W = 120 gives 80. A -1 without an
  // opener ends up at 0.
  if (X < -3) X = -X - m.W;
  if (X + m.W > sw) X = sw - m.W;
  if (X < 0) X = 0;
  if (Y < -3) Y = -Y - m.H;
  if (Y < 0) Y = 0;
  m.X = X;
  m.Y = Y;

  QMPT = 0;
  QKEY = NO_KEY;
  QKEY5 = 0;
  m.H2 = 0;
  InstanceScope level = open_dropdown_level();

  MZINTEGER result = 0;
  if (CHECKMENUB(m)) {
    if (QEVENT == DROPDOWN_ESC) QEVENT = 0;
  } else {
    // The menu slides up if it would pass the bottom, so the saved area starts at the highest row
    // it will reach. With Y = 500, H = 200 and a screen of 600, rows 400 to 599 are kept.
    const MZINTEGER ysave = std::min(m.Y, std::max(0, sh - m.H));
    m.back = VIDEO123->PRESERVE(m.X, ysave, m.X + m.W - 1, ysave + m.H - 1);
    m.panel = new TIMAGE(m.W, m.H);
    BARFADE(m.panel, 0, 0, m.W - 1, m.H - 1, 1, 2, uint8_t(MENUC1), uint8_t(MENUC2), uint8_t(MENUC3),
            uint8_t(MENUC4), uint8_t(MENUC5), uint8_t(MENUC6));
    RESTOREDEFAULTMENUCOL();
    if (DROPDOWNTIMER) DROPDOWNTIMER->RESTART();
    bool ended = false;
    // A runs from 0 to 70 with the elapsed time times MENUSPEED, and B is the number of rows still
    // hidden. For H = 200, a = 35 hides 100 and shows the panel's lower 100. Without a timer one
    // pass ends the loop.
    for (MZINTEGER a = 0; a < 70;) {
      const MZINTEGER b = ((70 - a) * m.H) / 70;
      if (m.Y + (m.H - b) > sh) m.Y = sh - (m.H - b);
      const MZINTEGER py = MENUSTARTATBOTTON == 1 ? m.Y + b : m.Y;
      m.panel->PASTE_REGION(VIDEO123, 0, b, m.W - 1, m.H - 1, m.X, py);
      if (b < m.H) VIDEO123->BOX(m.X, py, m.X + m.W - 1, py + m.H - b - 1, MENUBORDERDARKCOLOUR);
      m.H2 = m.H - b;
      if (CHECKMENUB(m)) {
        ended = true;
        break;
      }
      a = MZINTEGER(std::nearbyint(MENUSPEED * (DROPDOWNTIMER ? DROPDOWNTIMER->GETELAPSED() : 1.0)));
    }
    if (m.Y + m.H > sh) m.Y = sh - m.H;
    QMB = MOUSE_LEFTBUTTON;
    m.panel->PASTE(VIDEO123, m.X, m.Y);
    m.H2 = m.H;
    if (ended || CHECKMENUB(m)) {
      QMB = 0;
      if (QEVENT == DROPDOWN_ESC) QEVENT = 0;  // Esc while opening
    } else {
      // The item buttons come into being only now, at the menu's final position.
      paint_frame_and_items(m);
      if (DROPDOWNTIMER) DROPDOWNTIMER->RESTART();
      bool skip = false;
      for (;;) {
        interact(m, skip);
        unhighlight(m);
        const MenuItemLayout* it = QEVENT >= 1 ? m.item(QEVENT) : nullptr;
        if (it && it->has_sub) {
          const MZINTEGER i = QEVENT;
          // The sub-menu reads its images from the same tables as this menu, which has already
          // painted its own.
          for (MZINTEGER j = 1; j <= MENU_ITEMS && i <= MENU_ITEMS; ++j) {
            QM[j] = QM2[i][j];
            QN[j] = QN2[i][j];
            QO[j] = QO2[i][j];
          }
          TSTRLIST sub;
          // Pieces of 255 characters, which menu_markup joins again in the nested call.
          for (size_t k = 0; k < it->sub.size(); k += 255) sub.APPEND(MZSTRING(it->sub.substr(k, 255)));
          // The sub-menu overlaps this menu's right edge by three borders. Starting two borders
          // above the item puts its first row level with that item.
          const MZINTEGER r = QMENU2(1, m.X + m.W - 3 * MENUBORDER, m.Y + it->top - 2 * MENUBORDER, &sub);
          if (r == DROPDOWN_RIGHT) {
            result = DROPDOWN_RIGHT;
          } else if (r == DROPDOWN_LEFT || r == 0) {
            QKEY = r == DROPDOWN_LEFT ? NO_KEY : 254;
            QEVENT = 0;
            skip = true;
            continue;
          } else {
            // An item's code passes through unchanged, while a plain item number gets its parent
            // added: item 3 under item 2 returns 203.
            result = r >= 1000 && r <= 2000 ? r : r + 100 * i;
          }
        } else if (it && it->code != 0) {
          result = menu_code_answer(it->code);
        }
        break;
      }
    }
    m.back->PASTE(VIDEO123, m.X, ysave);
    VIDEOMYUPDATE();
  }
  // With no code or sub-menu answer the event itself is the result: the item number, a negative
  // arrow value, or 0.
  if (result == 0) result = QEVENT;
  QCLEAROBJECTS();
  // The level is left before close_dropdown, so the closing click is passed on when the menu's
  // buttons are gone and the level below is current again.
  level.leave();
  // At layer 1 the outermost menu is ending. A sub-menu must leave the tables alone, as its parent
  // may open another one.
  if (MENULAYER == 1) CLEARMENUIMAGES();
  MENULAYER -= 1;
  QEVENT = 0;
  if (DROPDOWNTIMER) DROPDOWNTIMER->STOP();
  QMX -= 1;
  close_dropdown(m.opener);
  return result;
}

// A whole menu in one string; the list needs to live only until QMENU2 returns.
MZINTEGER QMENU1(MZINTEGER Z, MZINTEGER X, MZINTEGER Y, const MZSTRING& S) {
  TSTRLIST list;
  list.SETSTR(1, S);
  return QMENU2(Z, X, Y, &list);
}
