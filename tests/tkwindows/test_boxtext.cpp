// Boxed text and info buttons: where the text starts after the images, images that do not
// exist, clipping to the box, and buttons that replace themselves when drawn again.
#include <memory>

#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8graph.h"
#include "quelso2/qboxtext.h"
#include "quelso2/qmenu.h"
#include "tests/support/failing_font.h"
#include "tests/tkwindows/windows_fixture.h"

namespace {

// Each check compares two whole-screen snapshots, one painted by the call under test and one
// painted by hand in expected(), so a stray pixel outside the box fails it as surely as a wrong
// one inside.
class BoxText : public WindowTest {
 protected:
  // The box's pixels as DISPLAYINSIDE2 leaves them, on a white screen.
  static std::vector<uint8_t> drawn(TFONT* f, const MZSTRING& s, MZINTEGER jm, MZINTEGER jo) {
    VIDEO123->CLS(rgb(255, 255, 255));
    DISPLAYINSIDE2(f, kX, kY, kW, kH, s, jm, 0, jo);
    return snapshot();
  }
  // What the box should hold: images from X + 4, the text DX on, cut at the box.
  static std::vector<uint8_t> expected(TFONT* f, const MZSTRING& s, TIMAGE* image, MZINTEGER dx) {
    VIDEO123->CLS(rgb(255, 255, 255));
    // The clip's corners are inclusive, hence the - 1: the box spans x 40 to 159 and y 50 to 73.
    // It is set before the image and the text so that both are cut.
    VIDEO123->CLIPREGION(kX, kY, kX + kW - 1, kY + kH - 1);
    // The image is centred by its height: one 6 high starts at y = 50 + (24 - 6) / 2 = 59.
    if (image) image->PASTE(VIDEO123, kX + 4, kY + (kH - image->MYHEIGHT) / 2);
    f->WRITEIMAGE(VIDEO123, kX + dx, kY + kH / 2 - 5, s, VIDEO123->RGB(0, 0, 0));
    // The whole screen is the clip again, so the box's clip does not carry over into later
    // drawing.
    VIDEO123->CLIPREGION(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
    return snapshot();
  }
  static constexpr MZINTEGER kX = 40, kY = 50, kW = 120, kH = 24;
};

}  // namespace

TEST_F(BoxText, TextStartsAfterTheImagesThatExist) {
  TFONT* f = TTF[100];
  ASSERT_NE(f, nullptr);
  ASSERT_NE(QIMAGE[54], nullptr);
  const MZINTEGER w54 = QIMAGE[54]->MYWIDTH;
  EXPECT_EQ(drawn(f, "Plain", 0, 0), expected(f, "Plain", nullptr, 5));
  // An image moves the text on by its own width plus a gap of 4; without one the text starts at 5.
  EXPECT_EQ(drawn(f, "Arrow", 54, 0), expected(f, "Arrow", QIMAGE[54], 5 + w54 + 4));
  // The second table is empty outside menus, and slots past the sheet hold nothing: no image,
  // no gap, no fault.
  EXPECT_EQ(drawn(f, "None", MAXQIMAGEN, 7), expected(f, "None", nullptr, 5));
  EXPECT_EQ(drawn(f, "None", -3, MAXSP2P + 5), expected(f, "None", nullptr, 5));
  TIMAGE menu_image(10, 6);
  menu_image.CLS(rgb(200, 0, 0));
  // The slot points at a local image, so it must be emptied before the test returns. The EXPECT in
  // between does not return on failure, so the reset is still reached.
  SP2P[7] = &menu_image;
  EXPECT_EQ(drawn(f, "Menu", 0, 7), expected(f, "Menu", &menu_image, 5 + 10 + 4));
  SP2P[7] = nullptr;
  // DISPLAYINSIDE writes with slot 100.
  VIDEO123->CLS(rgb(255, 255, 255));
  DISPLAYINSIDE(kX, kY, kW, kH, "Plain", 0, 0, 0);
  EXPECT_EQ(snapshot(), expected(f, "Plain", nullptr, 5));
  EXPECT_TRUE(errors().empty());
}

TEST_F(BoxText, AFontThatFailsToDrawLeavesTheCallersClip) {
  FailingFont font;
  // This clip differs from both the box's and the full screen's, so either one left behind would
  // show.
  VIDEO123->CLIPREGION(3, 4, 600, 400);
  EXPECT_THROW(DISPLAYINSIDE2(&font, kX, kY, kW, kH, "Text", 0, 0, 0), std::runtime_error);
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({3, 4, 600, 400}));
}

TEST_F(BoxText, LongTextIsCutAtTheBoxAndTheClipComesBack) {
  draw_pattern();
  VIDEO123->CLIPREGION(3, 4, 600, 400);
  const auto before = snapshot();
  DISPLAYINSIDE(kX, kY, kW, kH, "A line far longer than the box it is written into", 0, 0, 0);
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({3, 4, 600, 400}));
  const auto after = snapshot();
  const int bpp = VIDEO123->MYPIXELSIZE, pitch = VIDEO123->MYPITCH;
  bool inside_changed = false;
  for (int y = 0; y < VIDEO123->MYHEIGHT; ++y)
    for (int x = 0; x < VIDEO123->MYWIDTH; ++x) {
      const bool inside = x >= kX && x < kX + kW && y >= kY && y < kY + kH;
      // Compares the bytes of one pixel; rows are stepped by the pitch, which may be more than
      // width times pixel size.
      const bool same = std::equal(before.begin() + y * pitch + x * bpp, before.begin() + y * pitch + (x + 1) * bpp,
                                   after.begin() + y * pitch + x * bpp);
      if (!inside) {
        ASSERT_TRUE(same) << x << "," << y;
      }
      inside_changed = inside_changed || !same;
    }
  // Without this, a call that drew nothing would pass.
  EXPECT_TRUE(inside_changed);
}

TEST_F(BoxText, InfoButtonsReplaceThemselvesWhenDrawnAgain) {
  auto count = [](MZINTEGER event) {
    int n = 0;
    for (PBUTTON b = BUTTONLIST; b; b = b->NEXT) n += b->EVENT == event;
    return n;
  };
  DRAWFONTNAME("DejaVu Sans", "~Choose the font", 100, 100, 180, 20);
  DRAWFONTNAME("DejaVu Sans", "~Choose the font", 100, 100, 180, 20);
  // The second identical call must not add a second button to the list: a duplicate would count 2.
  EXPECT_EQ(count(805), 1);
  ASSERT_NE(QBUTTONOF(805), nullptr);
  EXPECT_EQ(QBUTTONOF(805)->BTYPE, 1);
  DRAWREALCOLORINFO(300, 100, 200, 150, 30, 0x08FF8000, "Paddle", "~The paddle colour");
  DRAWREALCOLORINFO(300, 100, 200, 150, 30, 0x08FF8000, "Paddle", "~The paddle colour");
  EXPECT_EQ(count(300), 1);
  // The sample point (110, 215) lies within the swatch, and the colour's low bytes FF, 80, 00 read
  // back as 255, 128, 0.
  EXPECT_EQ(channels(100 + 10, 200 + 15), (std::vector<int>{255, 128, 0})) << "the swatch";
  EXPECT_TRUE(errors().empty());
}
