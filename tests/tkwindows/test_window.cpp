// The modal window: placement, the saved screen byte for byte, nesting over the shared image,
// the marker pixel, dragging with its widgets, and re-initialisation while a window is open.
#include "quelso2/qbevel.h"
#include "tests/tkwindows/windows_fixture.h"

namespace {

// Opens real windows on a 640 x 480 screen and checks where they land, what they save and that
// closing them puts the screen back. INIT sets the wanted place, DOMODAL saves the screen and
// shows the window, and ENDMODAL undoes it. The first window saves into the shared image _BACK1,
// marked by _BACK1USED, and one opened over it gets a private image. Scripted input is played
// while window_steps runs the modal loop. A nonzero QREBOOT asks for a rebuild, done here by
// ENDMODAL and DOMODAL with KEEPMODALBACKGROUND set.
class Window : public WindowTest {};

}  // namespace

TEST_F(Window, PlacementOnTheScreen) {
  struct Case {
    MZINTEGER x, y, w, h;
    MZINTEGER wx, wy, ww, wh;  // after DOMODAL
  };
  // A position of -1, -1 centres the window: a height of 300 gives y = (480 - 300) / 2 = 90, and
  // the width of 1000 is cut to 640. Other places are pushed back on screen, with y no less than
  // 20: x = 600 with a width of 200 becomes 440, and y = 400 with a height of 100 becomes 380.
  const Case cases[] = {
      {-1, -1, 1000, 300, 0, 90, 640, 300},
      {100, 5, 200, 100, 100, 20, 200, 100},
      {-5, 400, 200, 100, 0, 380, 200, 100},
      {600, 50, 200, 100, 440, 50, 200, 100},
  };
  for (const Case& c : cases) {
    TWND w;
    w.INIT(c.x, c.y, c.w, c.h, "Placed");
    w.DOMODAL();
    EXPECT_EQ(std::vector<MZINTEGER>({w.WX, w.WY, w.WW, w.WH}), std::vector<MZINTEGER>({c.wx, c.wy, c.ww, c.wh}))
        << c.x << "," << c.y;
    w.ENDMODAL();
    EXPECT_EQ(HATCHX1, -1);
  }
}

TEST_F(Window, OpeningAndClosingLeaveTheBackBufferAsItWas) {
  draw_pattern();
  const auto before = snapshot();
  const MZINTEGER level = QINSTANCE;
  HATCHX1 = 0, HATCHY1 = 0, HATCHX2 = 19, HATCHY2 = 19;  // with the opening animation
  INACTIVETINT = true;
  TWND outer;
  outer.INIT(50, 50, 300, 200, "Outer");
  outer.DOMODAL();
  EXPECT_EQ(outer._BACK, _BACK1);
  EXPECT_TRUE(_BACK1USED);
  EXPECT_EQ(QINSTANCE, level + 1);
  outer.ADDEXIT(9);
  // Taken after the exit button is added, since the button belongs to what the inner window must
  // restore.
  const auto with_outer = snapshot();
  TWND inner;
  inner.INIT(100, 100, 200, 100, "Inner");
  inner.DOMODAL();
  EXPECT_NE(inner._BACK, _BACK1) << "the shared image is taken: a private one";
  inner.ENDMODAL();
  // The inner window had its own image, so closing it must not release the shared one that the
  // outer window still holds.
  EXPECT_TRUE(_BACK1USED);
  EXPECT_EQ(snapshot(), with_outer);
  EXPECT_NE(QBUTTONOF(9), nullptr) << "the outer window's button stays";
  outer.ENDMODAL();
  EXPECT_FALSE(_BACK1USED);
  EXPECT_EQ(QINSTANCE, level);
  EXPECT_EQ(BUTTONLIST, nullptr);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(Window, PaintingOverTheMarkerAsksForARebuild) {
  TWND w;
  w.INIT(-1, -1, 300, 200, "Marker");
  w.DOMODAL();
  // Steps on an untouched window raise no request, so the one seen below comes from the painted
  // pixel.
  window_steps(w, 2);
  EXPECT_EQ(QREBOOT, 0);
  VIDEO123->PUTPIXEL(w.WX + 1, w.WY + 21, rgb(1, 2, 3));
  window_steps(w, 1);
  EXPECT_EQ(QREBOOT, -1);
  // Cleared by hand, so that the check after the rebuild can only see a new request.
  QREBOOT = 0;
  KEEPMODALBACKGROUND = true;
  w.ENDMODAL();
  w.DOMODAL();
  window_steps(w, 2);
  EXPECT_EQ(QREBOOT, 0) << "rebuilt on the kept background, the marker is whole again";
  w.ENDMODAL();
}

TEST_F(Window, DraggingMovesTheWindowAndItsWidgetsAndRepaintsTheUncoveredStrips) {
  draw_pattern();
  const auto background = snapshot();
  TWND w;
  w.INIT(100, 100, 200, 120, "Drag me");
  w.DOMODAL();
  PBUTTON b = QBUTTON(5, 1, 150, 180, 40, 20, "Go");
  window_steps(w, 1);
  // The grab point is 50, 10 inside the window. The pointer ends 40 right and 15 down of it, which
  // takes the window from 100, 100 to 140, 115 and the button from 150, 180 to 190, 195.
  script_in({{1, "MouseMove x=150 y=110"},
             {2, "MouseDown x=150 y=110 button=1 buttons=1"},
             {4, "MouseMove x=180 y=130 buttons=1"},
             {6, "MouseMove x=190 y=125 buttons=1"},
             {8, "MouseUp x=190 y=125 button=1"}});
  window_steps(w, 10);
  EXPECT_EQ(std::make_pair(w.WX, w.WY), std::make_pair(140, 115));
  EXPECT_EQ(std::make_pair(b->X, b->Y), std::make_pair(190, 195));
  const auto now = snapshot();
  // These points lie in the old rectangle but outside the new one, which starts at 140, 115: left
  // of it or above it.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{100, 100}, {139, 200}, {120, 114}, {250, 110}}) {
    const size_t at = size_t(y) * size_t(VIDEO123->MYPITCH) + size_t(x) * 4;
    EXPECT_EQ(now[at], background[at]) << x << "," << y << ": uncovered, as the screen was";
  }
  w.ENDMODAL();
  EXPECT_EQ(snapshot(), background);
}

TEST_F(Window, ADragEndsOnARequestOrAModifier) {
  struct Case {
    const char* name;
    std::string interrupt;
  };
  const Case cases[] = {{"Esc", "KeyDown vk=27"}, {"Ctrl", "KeyDown vk=17"}, {"close request", "Close"}};
  for (const Case& c : cases) {
    TWND w;
    w.INIT(100, 100, 200, 120, "Drag");
    w.DOMODAL();
    window_steps(w, 1);
    // The button goes down but no move follows, so the window must still be at x = 100 when the
    // interrupt has ended the drag.
    script_in({{1, "MouseMove x=150 y=110"}, {2, "MouseDown x=150 y=110 button=1 buttons=1"}, {4, c.interrupt}});
    window_steps(w, 8);  // returns although the button stays down
    EXPECT_EQ(w.WX, 100) << c.name;
    // Releases the button and both keys whichever case ran, so the next case starts with nothing
    // held down.
    script_in({{1, "MouseUp x=150 y=110 button=1"}, {1, "KeyUp vk=27"}, {1, "KeyUp vk=17"}});
    QREBOOT = 0;
    window_steps(w, 2);
    QREBOOT = 0;
    w.ENDMODAL();
  }
}

TEST_F(Window, ReinitialisingTheScreenWhileAWindowIsOpenKeepsItsSavedScreen) {
  draw_pattern();
  TWND w;
  w.INIT(50, 50, 200, 100, "Open");
  w.DOMODAL();
  // The case needs a window that holds the shared image, because that is the image the
  // re-initialisation replaces.
  ASSERT_EQ(w._BACK, _BACK1);
  CLOSEGRAPHICS();
  ASSERT_EQ(OPENGRAPHICS(800, 600, 32, kWindowedFlags), MZ_OK);
  // The size globals must match the new screen before the toolkit is set up again.
  RESX = 800, RESY = 600;
  REINITQUELSO();
  ASSERT_NE(w._BACK, _BACK1) << "the shared image was remade";
  EXPECT_FALSE(_BACK1USED);
  QREBOOT = 0;
  KEEPMODALBACKGROUND = true;
  w.ENDMODAL();
  w.DOMODAL();
  ASSERT_NE(w._BACK, nullptr);
  // The reopened window saves the whole new screen, so its image has the new size and not the old
  // 640 x 480.
  EXPECT_EQ(std::make_pair(w._BACK->MYWIDTH, w._BACK->MYHEIGHT), std::make_pair(800, 600));
  // The point 10, 10 is outside the window, which starts at 50, 50, so its colour can only come
  // from the saved screen.
  EXPECT_EQ(red_of(w._BACK->GETPIXEL(10, 10)), pattern_r(10)) << "the old contents pasted in";
  w.ENDMODAL();
  EXPECT_FALSE(_BACK1USED);
}
