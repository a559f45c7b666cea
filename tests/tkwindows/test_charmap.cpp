// The character map: its grid geometry and rounding, which clicks name a character, scripted
// clicks typed into the output and written back, the length limit, a password's output masked, and
// the masked highlight kept inside the grid's view.
#include <string>

#include "quelso2/qcharmap.h"
#include "quelso2/qedit.h"
#include "platform/null/null_controls.h"
#include "tests/support/frame_grab.h"
#include "tests/tkwindows/windows_fixture.h"

namespace {

class CharMap : public WindowTest {
 protected:
  // Clicks at back-buffer points at frame offsets, then a close request.
  void clicks_then_close(const std::vector<std::pair<MZINTEGER, MZINTEGER>>& points) {
    std::vector<std::pair<int, std::string>> events;
    int frame = 30;
    for (const auto& [x, y] : points) {
      const std::string at = "x=" + std::to_string(x) + " y=" + std::to_string(y);
      events.push_back({frame, "MouseMove " + at});
      events.push_back({frame + 2, "MouseDown " + at + " button=1 buttons=1"});
      events.push_back({frame + 4, "MouseUp " + at + " button=1"});
      frame += 10;
    }
    events.push_back({frame + 10, "Close"});
    script_in(events);
  }
  // The map's window on a 640 x 480 screen: centred, and below the 20 rows a window leaves free.
  static constexpr MZINTEGER kWindowX = 0, kWindowY = 20, kWindowW = 640, kWindowH = 460;
  // The centre of code A's cell in the map.
  static std::pair<MZINTEGER, MZINTEGER> cell(const CharMapGrid& g, MZINTEGER a) {
    return {kWindowX + g.VX + (a % g.PERROW) * g.CW + g.CW / 2,
            kWindowY + g.VY + (a / g.PERROW) * g.CH + g.CH / 2};
  }
  static CharMapGrid grid_of(MZINTEGER efont) {
    MZINTEGER tw = 0, th = 0;
    charmap_measure(efont, tw, th);
    return charmap_grid(640, 460, tw, th);
  }
};

}  // namespace

TEST_F(CharMap, GridGeometry) {
  struct Case {
    MZINTEGER ww, wh, tw, th;
    MZINTEGER vw, vh, cw, ch, perrow, rows, ih;
  };
  const Case cases[] = {
      {640, 460, 12, 12, 580, 330, 13, 13, 44, 6, 330},       // the grid fits: the bar cannot move
      {640, 460, 15, 8, 580, 330, 17, 9, 34, 8, 330},         // 16.5 goes up to 17
      {640, 460, 40, 40, 580, 330, 44, 44, 13, 20, 881},      // taller than the view: it scrolls
      {640, 460, 700, 30, 580, 330, 770, 33, 1, 256, 8449},   // a cell wider than the view: one a row
  };
  for (const Case& c : cases) {
    const CharMapGrid g = charmap_grid(c.ww, c.wh, c.tw, c.th);
    EXPECT_EQ(std::vector<MZINTEGER>({g.VW, g.VH, g.CW, g.CH, g.PERROW, g.ROWS, g.IH}),
              std::vector<MZINTEGER>({c.vw, c.vh, c.cw, c.ch, c.perrow, c.rows, c.ih}))
        << c.tw << " x " << c.th;
  }
}

TEST_F(CharMap, WhichClicksNameACharacter) {
  const CharMapGrid g = charmap_grid(640, 460, 12, 12);  // 13 x 13 cells, 44 a row, 572 of 580 used
  struct Case {
    MZINTEGER px, py, iscr, code;
  };
  const Case cases[] = {
      {0, 0, 0, 0},        {12, 12, 0, 0},       {13, 0, 0, 1},       {571, 0, 0, 43},
      {572, 0, 0, -1},     {579, 5, 0, -1},      {0, 13, 0, 44},      {3 * 13, 5 * 13, 0, 223},
      {35 * 13, 5 * 13, 0, 255},                 {36 * 13, 5 * 13, 0, -1},  // past 255 in the last row
      {0, 0, 13, 44},      {-1, 0, 0, -1},       {0, 330, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(charmap_code_at(g, c.px, c.py, c.iscr), c.code) << c.px << "," << c.py;
}

TEST_F(CharMap, ClickedCharactersGoToTheOutputAndBackToTheField) {
  MZSTRING text;
  PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 20);
  ASSERT_NE(e, nullptr);
  e->EFONT = 1;
  const CharMapGrid g = grid_of(1);
  ASSERT_GE(g.PERROW, 1);
  const MZINTEGER strip_x = g.VX + g.PERROW * g.CW + 1;
  std::vector<std::pair<MZINTEGER, MZINTEGER>> points = {cell(g, 'A'), cell(g, 'B')};
  if (strip_x < g.VX + g.VW) points.push_back({strip_x, cell(g, 'C').second});  // the right strip
  if (255 % g.PERROW != g.PERROW - 1) points.push_back({cell(g, 255).first + g.CW, cell(g, 255).second});
  clicks_then_close(points);
  EXPECT_EQ(CHARACTERMAP("Character Map", e), 0);
  EXPECT_EQ(text, "AB");
  EXPECT_EQ(QEDITOF(78), nullptr) << "the output field went with the window";
  EXPECT_TRUE(errors().empty());
}

TEST_F(CharMap, TheOutputStopsAtTheFieldsLength) {
  MZSTRING text = "x";
  PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 2);
  e->EFONT = 1;
  const CharMapGrid g = grid_of(1);
  clicks_then_close({cell(g, 'A'), cell(g, 'B'), cell(g, 'C')});
  CHARACTERMAP("Character Map", e);
  EXPECT_EQ(text, "xA");
  EXPECT_EQ(CHARACTERMAP("Character Map", nullptr), 0);
}

TEST_F(CharMap, APasswordFieldsTextIsMaskedInTheOutput) {
  // The map opened on a field shows that field's text in its output: a frame of the open map, drawn
  // whole, for two texts of one length and for an empty field. The map covers the field itself.
  const auto map_frame = [&](const char* kept, bool password) {
    MZSTRING text = kept;
    PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 20, password);
    e->EFONT = 1;
    std::vector<uint32_t> open_map;
    {
      const FrameGrab grab(frames() + 18);
      script_in({{20, "Close"}});
      CHARACTERMAP("Character Map", e);
      open_map = grab.pixels();
    }
    EXPECT_FALSE(open_map.empty());
    EXPECT_EQ(text, kept);
    QCLEAREDIT(e);
    return open_map;
  };
  EXPECT_EQ(map_frame("secret", true), map_frame("zzzzzz", true)) << "the password shows in the output";
  EXPECT_NE(map_frame("secret", true), map_frame("", true));
  EXPECT_NE(map_frame("secret", false), map_frame("zzzzzz", false)) << "the frame does not show the output";
  EXPECT_TRUE(errors().empty());
}

TEST_F(CharMap, TheSystemTextFontMapShowsItsGrid) {
  MZSTRING text;
  PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 20);
  e->EFONT = -1;
  const CharMapGrid g = grid_of(-1);
  clicks_then_close({cell(g, 'Q')});
  CHARACTERMAP("Character Map", e);
  EXPECT_EQ(text, "Q");
  EXPECT_TRUE(errors().empty());
}

TEST_F(CharMap, MaskPixelsRecoloursAllButTheMask) {
  TIMAGE img(6, 4);
  const uint32_t black = img.RGB(0, 0, 0), white = img.RGB(255, 255, 255), blue = img.RGB(150, 150, 250);
  img.CLS(white);
  img.PUTPIXEL(2, 1, black);
  MASKPIXELS(&img, 1, 1, 3, 2, black, blue);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool in = x >= 1 && x <= 3 && y >= 1 && y <= 2;
      const uint32_t want = x == 2 && y == 1 ? black : in ? blue : white;
      EXPECT_EQ(img.GETPIXEL(x, y), want) << x << "," << y;
    }
  // A block of the mask colour only stays as it is.
  TIMAGE dark(3, 3);
  dark.CLS(black);
  MASKPIXELS(&dark, 0, 0, 2, 2, black, blue);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(dark.GETPIXEL(x, y), black);
}

// The highlight of the cell the view shows only in part, the last row of a grid taller than the
// view, stays inside the view: the window around it (the view's frame, the bar) keeps its
// pixels, but for the output field that shows the character clicked.
TEST_F(CharMap, AHighlightedCellCutByTheViewPaintsOnlyInsideIt) {
  constexpr MZINTEGER kFont = 52;  // its grid is taller than the view: the bar scrolls it
  const CharMapGrid g = grid_of(kFont);
  ASSERT_GT(g.IH, g.VH);
  const MZINTEGER last_row = (g.VH - 1) / g.CH;  // its cells run past the view's bottom
  MZSTRING text;
  PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 20);
  e->EFONT = kFont;
  const MZINTEGER left = kWindowX + g.VX, top = kWindowY + g.VY, bottom = top + g.VH - 1;
  platform::null::keep_frames(true);
  clicks_then_close({{left + g.CW / 2, bottom - 1}});
  CHARACTERMAP("Character Map", e);
  platform::null::keep_frames(false);
  EXPECT_EQ(text, std::string(1, char(last_row * g.PERROW)));
  // Frame 31 shows the pointer on the cell before the press, frame 40 the highlight after it.
  const auto& kept = platform::null::kept_frames();
  ASSERT_GT(kept.size(), 40u);
  const std::vector<uint32_t>&before = kept[31], &after = kept[40];
  const auto in_view = [&](int x, int y) { return x >= left && x < left + g.VW && y >= top && y <= bottom; };
  // The output field: 70 in from the window's left, 71 up from its bottom, 185 narrower, 40 high.
  const auto in_output = [&](int x, int y) {
    const MZINTEGER ox = kWindowX + 70, oy = kWindowY + kWindowH - 71;
    return x >= ox && x < ox + kWindowW - 185 && y >= oy && y < oy + 40;
  };
  int w = 0, h = 0;
  platform::null::last_frame(w, h);
  int changed_in_view = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * size_t(w) + size_t(x);
      if (in_view(x, y)) {
        changed_in_view += (before[i] & 0xFFFFFF) != (after[i] & 0xFFFFFF);
      } else if (!in_output(x, y)) {
        ASSERT_EQ(before[i] & 0xFFFFFF, after[i] & 0xFFFFFF) << "outside the view at " << x << "," << y;
      }
    }
  EXPECT_GT(changed_in_view, 0) << "the highlight is shown";
}

// Ctrl+F1 in an active field opens the map on it; once the map is closed the field is active with
// its caret and anchor back, each at its own end of a selection and within the text the map wrote
// (also one shortened in the map), and the next key typed goes there.
TEST_F(CharMap, CtrlF1GivesTheFieldItsCaretBackWhenTheMapCloses) {
  struct Case {
    const char* what;
    MZINTEGER caret, anchor;
    bool add_x;                // a click on X in the map, which goes to the end of its output
    int removed;               // Backspaces in the map's own field, its caret at the output's end
    bool shift_left;           // Shift+Left in the field after the map, before z
    const char* typed_after;
  };
  const Case cases[] = {
      {"caret at the end, nothing added", 4, 4, false, 0, false, "abcz"},
      {"caret inside, nothing added", 2, 2, false, 0, false, "azbc"},
      {"a selection, nothing added", 3, 1, false, 0, false, "zc"},
      {"caret at the end, X added", 4, 4, true, 0, false, "abczX"},
      // Shift+Left moves the caret, not the anchor: the wrong end moving selects another part.
      {"a selection, the caret at its end, Shift+Left", 3, 1, false, 0, true, "zbc"},
      {"a selection, the caret at its start, Shift+Left", 2, 4, false, 0, true, "z"},
      // The output shortened below the old caret or anchor: both are kept within its length.
      {"caret at the end, two removed in the map", 4, 4, false, 2, false, "az"},
      {"all selected, two removed in the map", 1, 4, false, 2, false, "z"},
  };
  const CharMapGrid g = grid_of(1);
  responder.when_empty(1);  // a run-time error's window: go on, so that the case fails, not hangs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MZSTRING text = "abc";
    PEDIT e = QEDIT(5, 1, 10, 10, 200, 24, text, 20);
    e->EFONT = 1;
    QEDITACTIVATE(e);
    ELOCATION = c.caret;
    ELOCATION2 = c.anchor;
    // Ctrl+F1; in the map a click on X or none, or a click in its output past the text and
    // Backspaces, then its Close button; then Shift+Left or not, and z typed.
    const std::string ctrl = "vk=0x11 scan=0x1D", f1 = "vk=0x70 scan=0x3B";
    std::vector<std::pair<int, std::string>> events = {
        {2, "KeyDown " + ctrl}, {3, "KeyDown " + f1}, {4, "KeyUp " + f1}, {5, "KeyUp " + ctrl}};
    const auto click = [&](int frame, std::pair<MZINTEGER, MZINTEGER> at) {
      const std::string where = "x=" + std::to_string(at.first) + " y=" + std::to_string(at.second);
      events.push_back({frame, "MouseMove " + where});
      events.push_back({frame + 2, "MouseDown " + where + " button=1 buttons=1"});
      events.push_back({frame + 4, "MouseUp " + where + " button=1"});
    };
    if (c.add_x) click(40, cell(g, 'X'));
    if (c.removed > 0) {
      // The output field: 70 in from the window's left, 71 up from its bottom, 185 narrower,
      // 40 high; a click right of its text puts the caret at the end.
      click(30, {kWindowX + kWindowW - 185 + 70 - 20, kWindowY + kWindowH - 71 + 20});
      for (int i = 0; i < c.removed; ++i) {
        events.push_back({40 + 2 * i, "KeyDown vk=0x08 scan=0x0E ch=8"});
        events.push_back({40 + 2 * i, "Char ch=8"});
        events.push_back({41 + 2 * i, "KeyUp vk=0x08 scan=0x0E"});
      }
    }
    click(60, {kWindowX + kWindowW - 101 + 40, kWindowY + kWindowH - 41 + 10});  // Close
    if (c.shift_left) {
      events.push_back({84, "KeyDown vk=0x10 scan=0x2A"});
      events.push_back({86, "KeyDown vk=0x25 scan=0x4B ext=1"});
      events.push_back({87, "KeyUp vk=0x25 scan=0x4B ext=1"});
      events.push_back({88, "KeyUp vk=0x10 scan=0x2A"});
    }
    events.push_back({90, "KeyDown vk=0x5A scan=0x2C ch=122"});
    events.push_back({90, "Char ch=122"});
    events.push_back({91, "KeyUp vk=0x5A scan=0x2C"});
    script_in(events);
    for (const int end = frames() + 100; frames() < end;) {
      QMPT = 0;
      UPDATEQUELSO();
    }
    EXPECT_EQ(QEDITOF(78), nullptr) << "the map did not close";
    EXPECT_EQ(text.str(), c.typed_after);
    EXPECT_EQ(EACTIVE, e);
    EXPECT_EQ(errors(), std::vector<std::string>{});
    errors().clear();
    QCLEAREDIT(e);
  }
}
