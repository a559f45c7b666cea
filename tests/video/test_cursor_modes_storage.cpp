// The software cursor, the display-mode list and screen storage.
#include <string>
#include <vector>

#include "tests/video/video_fixture.h"

namespace {

// A canvas with a distinct value in every pixel, so a wrong restore shows.
TIMAGE* patterned_canvas(int w, int h) {
  // The caller owns the canvas and deletes it. Pixel 3, 5 gets the colour 3, 5, 6, as 3 xor 5 is
  // 6; both canvases used here are under 256 pixels a side, so the casts never wrap.
  auto* c = new TIMAGE(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) c->PUTPIXEL(x, y, c->RGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
  return c;
}

// Reads row by row, so pixel x, y is found at y * width + x in the result. The tests index it that
// way.
std::vector<uint32_t> pixels_of(TIMAGE* img) {
  std::vector<uint32_t> out;
  img->LOCK();
  for (int y = 0; y < img->MYHEIGHT; y++)
    for (int x = 0; x < img->MYWIDTH; x++) out.push_back(img->GETPIXEL(x, y));
  img->UNLOCK();
  return out;
}

// ------------------------------------------------------------ software cursor

TEST_F(VideoTest, TheBuiltInArrowHasItsShape) {
  // The arrow can be built without a canvas; one is needed only for showing it.
  TVIDEOCURSOR cursor(nullptr);
  cursor.MAKEIMAGE();
  ASSERT_NE(cursor.IMAGE, nullptr);
  TIMAGE* img = cursor.IMAGE;
  EXPECT_EQ(img->MYWIDTH, 12);
  EXPECT_EQ(img->MYHEIGHT, 16);
  EXPECT_TRUE(img->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  const char* rows[16] = {"BB..........", "BWB.........", "BWWB........", "BWWWB.......",
                          "BWWWWB......", "BWWWWWB.....", "BWWWWWWB....", "BWWWWWWWB...",
                          "BWWWWWWWWB..", "BWWWWWWWWWB.", "BWWWWWWWWWWB", "BBBBBWWWBBBB",
                          "....BWWWB...", ".....BWWWB..", ".....BWWWB..", "......BBBB.."};
  // Turning the pixels into letters compares the whole shape at once and prints it on a mismatch.
  // Any colour other than the three expected becomes a question mark.
  std::string drawn, expected;
  for (int y = 0; y < 16; y++) {
    for (int x = 0; x < 12; x++) {
      const TCOLOUR p = img->GETPIXEL(x, y);
      drawn += p == img->RGB(0, 0, 0) ? 'B' : p == img->RGB(255, 255, 255) ? 'W' : p == img->TRANSPARENT ? '.' : '?';
    }
    drawn += '\n';
    expected += std::string(rows[y]) + "\n";
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(img->TRANSPARENT, img->RGB(255, 0, 255));
}

TEST_F(VideoTest, ShowAndHideRestoreTheCanvasExactly) {
  TIMAGE* canvas = patterned_canvas(160, 120);
  const std::vector<uint32_t> before = pixels_of(canvas);
  {
    TVIDEOCURSOR cursor(canvas);
    cursor.MAKEIMAGE();
    // The displacement is added to the position asked for: 100 - 4 = 96 and 50 - 7 = 43.
    cursor.SETDISPLACEMENT(-4, -7);
    cursor.SHOWCURSOR(100, 50);
    EXPECT_TRUE(cursor.VISIBLE);
    EXPECT_EQ(cursor.XPOS, 96);
    EXPECT_EQ(cursor.YPOS, 43);
    // The arrow's corner is black, its inside white, its transparent parts untouched.
    EXPECT_EQ(canvas->GETPIXEL(96, 43), canvas->RGB(0, 0, 0));
    EXPECT_EQ(canvas->GETPIXEL(97, 44), canvas->RGB(255, 255, 255));
    // This is column 11 of the arrow's top row, a transparent pixel, so the canvas must show
    // through. Its index in the saved pixels is 43 * 160 + 107 = 6987.
    EXPECT_EQ(canvas->GETPIXEL(107, 43), before[43 * 160 + 107]);
    cursor.HIDECURSOR();
    EXPECT_FALSE(cursor.VISIBLE);
    EXPECT_EQ(pixels_of(canvas), before);
    // Moving shows at the new place and leaves the old one restored; partly
    // outside the canvas it clips on both the save and the restore.
    cursor.SHOWCURSOR(10, 10);
    // No hide comes between the calls, so each show must first restore the place before. With the
    // displacement the arrow lands at 151, 108 and then at -7, -12, over the right and bottom
    // edges and then over the left and top ones.
    cursor.SHOWCURSOR(155, 115);
    cursor.SHOWCURSOR(-3, -5);
    cursor.HIDECURSOR();
    EXPECT_EQ(pixels_of(canvas), before);
    // Destroying a visible cursor puts the pixels back too.
    cursor.SHOWCURSOR(40, 40);
  }
  EXPECT_EQ(pixels_of(canvas), before);
  delete canvas;
}

TEST_F(VideoTest, TheShadowWidensTheBackdropAndIsRestoredToo) {
  TIMAGE* canvas = patterned_canvas(64, 64);
  const std::vector<uint32_t> before = pixels_of(canvas);
  TVIDEOCURSOR cursor(canvas);
  auto* img = new TIMAGE(16, 16);
  cursor.SETIMAGE(img);
  ASSERT_NE(cursor.BACKDROP, nullptr);
  EXPECT_EQ(cursor.BACKDROP->MYWIDTH, 16);
  EXPECT_EQ(cursor.BACKDROP->MYHEIGHT, 16);
  // Setting the field directly does not resize the backdrop; UPDATE does that. The shadow lies one
  // pixel right and two down, so the area to save grows from 16 x 16 to 17 x 18.
  cursor.SHADOW = new TIMAGE(16, 16);
  cursor.UPDATE();
  EXPECT_EQ(cursor.BACKDROP->MYWIDTH, 17);
  EXPECT_EQ(cursor.BACKDROP->MYHEIGHT, 18);
  // The simple shadow: a black copy, a quarter opaque, and the backdrop follows.
  cursor.MAKEIMAGE();
  cursor.SIMPLESHADOW();
  EXPECT_EQ(cursor.SHADOWOPACITY, 64);
  EXPECT_EQ(cursor.SHADOW->GETPIXEL(1, 1), cursor.SHADOW->RGB(0, 0, 0));
  // Column 11 of the top row is transparent in the arrow and must stay so in the shadow, or the
  // shadow would be a full rectangle.
  EXPECT_EQ(cursor.SHADOW->GETPIXEL(11, 0), cursor.SHADOW->RGB(255, 0, 255));
  // The arrow is 12 x 16, and the shadow's offset again adds one column and two rows.
  EXPECT_EQ(cursor.BACKDROP->MYWIDTH, 13);
  EXPECT_EQ(cursor.BACKDROP->MYHEIGHT, 18);
  cursor.SHOWCURSOR(20, 20);
  EXPECT_NE(canvas->GETPIXEL(21 + 1, 22 + 1), before[23 * 64 + 22]) << "the shadow is drawn";
  cursor.HIDECURSOR();
  EXPECT_EQ(pixels_of(canvas), before);
  delete canvas;
}

TEST_F(VideoTest, SetImageTakesOwnershipAndFreesThePrevious) {
  // Run under the leak checker: every image given to the cursor is freed by it.
  TVIDEOCURSOR cursor(nullptr);
  // The two images differ in size, so the backdrop's width tells which of them it was made for.
  auto* a = new TIMAGE(3, 3);
  auto* b = new TIMAGE(5, 4);
  cursor.SETIMAGE(a);
  cursor.SETIMAGE(b);
  EXPECT_EQ(cursor.IMAGE, b);
  EXPECT_EQ(cursor.BACKDROP->MYWIDTH, 5);
  // Handing it the image it already holds keeps that image alive.
  cursor.SETIMAGE(b);
  EXPECT_EQ(cursor.IMAGE, b);
  EXPECT_EQ(cursor.IMAGE->MYWIDTH, 5);
  // Without a canvas nothing is drawn or saved.
  cursor.SHOWCURSOR(1, 1);
  cursor.HIDECURSOR();
  EXPECT_FALSE(cursor.VISIBLE);
}

TEST_F(VideoTest, ThePresentHidesTheScreensCursor) {
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  TVIDEO* v = VIDEO();
  ASSERT_NE(v->CURSOR, nullptr);
  // Opening graphics provides the cursor object, and the arrow is then made for it here, before it
  // is shown.
  v->CURSOR->MAKEIMAGE();
  VIDEOLOCK();
  v->CLS(v->RGB(0, 64, 0));
  v->CURSOR->SHOWCURSOR(200, 100);
  VIDEOUPDATE();
  // The point is one pixel in and one down from the arrow's corner, where it is white. The cursor
  // is part of the frame handed over, and the update then takes it off the screen's own surface,
  // leaving the green of 64, which is 0x40.
  EXPECT_EQ(frame_pixel(201, 101), 0xFFFFFFu) << "drawn in the presented frame";
  EXPECT_FALSE(v->CURSOR->VISIBLE);
  EXPECT_EQ(screen_pixel(201, 101), 0x004000u) << "and gone from the screen afterwards";
  VIDEOUNLOCK();
}

// ------------------------------------------------------------ mode list

TEST_F(VideoTest, TheModeListHoldsThePlatformsModesInOrder) {
  // Modes that differ only in refresh rate are kept as separate entries, so the 75 Hz one is
  // number 5. The last one has no size and is dropped.
  use_modes({{1280, 1024, 32, 60}, {640, 480, 16, 60}, {640, 480, 32, 60}, {640, 480, 8, 60},
             {640, 480, 32, 75}, {0, 0, 32, 60}});
  TVIDEOMODELIST* list = VIDEOMODELIST();
  EXPECT_EQ(list, VIDEOMODELIST()) << "made once";
  ASSERT_EQ(list->MODECOUNT(), 5) << "a mode without a size is not listed";
  EXPECT_EQ(list->MODEINFO(1)->WIDTH, 1280);
  EXPECT_EQ(list->MODEINFO(2)->DEPTH, 16);
  EXPECT_EQ(list->MODEINFO(5)->DISPLAYTYPE, DISPLAYTYPE_DIRECTDRAW);
  // Entries count from 1, and a number outside 1 to MODECOUNT gives null.
  EXPECT_EQ(list->MODEINFO(0), nullptr);
  EXPECT_EQ(list->MODEINFO(6), nullptr);
  // A depth of 0 accepts any depth. Entries 2 to 5 all fit the size, 3 and 5 share the greatest
  // depth of 32, and the earlier one wins.
  EXPECT_EQ(list->MODEAVAIL(640, 480, 0), list->MODEINFO(3)) << "the deepest, first of equals";
  EXPECT_EQ(list->MODEAVAIL(640, 480, 32), list->MODEINFO(3));
  EXPECT_EQ(list->MODEAVAIL(640, 480, 8), list->MODEINFO(4));
  // A depth that is given must match exactly; no nearby depth is offered in its place.
  EXPECT_EQ(list->MODEAVAIL(640, 480, 24), nullptr);
  EXPECT_EQ(list->MODEAVAIL(800, 600, 0), nullptr);
  // The platform's list changing later does not change the list.
  platform::null::set_display_modes({{800, 600, 32, 60}});
  EXPECT_EQ(VIDEOMODELIST()->MODECOUNT(), 5);
  // Closing graphics leaves it alone.
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  CLOSEGRAPHICS();
  EXPECT_EQ(VIDEOMODELIST(), list);
}

// ------------------------------------------------------------ screen storage

TEST_F(VideoTest, StorageBringsBackTheSameScreenPixelsAndCursor) {
  // Runs windowed, full screen and full screen with a buffer, since each must come back with the
  // flags it had.
  for (MZINTEGER flags : {kGameWindowed, kGameFullScreen, kGameFullScreen | VIDEO_BUFFER}) {
    ASSERT_EQ(OPENGRAPHICS(640, 480, 32, flags), MZ_OK);
    TVIDEO* v = VIDEO();
    VIDEOLOCK();
    v->CLS(v->RGB(10, 20, 30));
    v->BAR(5, 6, 7, 8, v->RGB(200, 0, 0));
    VIDEOUNLOCK();
    // Kept for comparing: the storage holds this same cursor object while no screen exists and
    // hands it to the new screen, so it is neither copied nor remade.
    TVIDEOCURSOR* cursor = v->CURSOR;
    const MZINTEGER shown_flags = v->DISPLAYFLAGS;
    // The constructor saves the screen and closes it, and the destructor opens it again. Deleting
    // the object is therefore the restoring step and not mere clean-up.
    auto* storage = new TVIDEOSTORAGE(true);
    EXPECT_FALSE(VIDEOACTIVE());
    EXPECT_EQ(storage->STORAGENOTES, STORAGE_VIDEOCANVAS | STORAGE_PRESERVED);
    EXPECT_EQ(storage->HANDLECURSOR, cursor);
    delete storage;
    ASSERT_TRUE(VIDEOACTIVE());
    // The screen is fetched again because the one behind v was closed by the storage.
    TVIDEO* back = VIDEO();
    EXPECT_EQ(back->MYWIDTH, 640);
    EXPECT_EQ(back->MYHEIGHT, 480);
    EXPECT_EQ(back->MYDEPTH, 32);
    EXPECT_EQ(back->DISPLAYFLAGS, shown_flags);
    EXPECT_EQ(back->CURSOR, cursor);
    // The cursor's canvas must be moved to the new screen, or it would go on drawing into the
    // closed one.
    EXPECT_EQ(cursor->CANVAS, back);
    // The bar's red of 200 is 0xC8, and the background 10, 20, 30 reads as 0x0A141E.
    EXPECT_EQ(screen_pixel(6, 7), 0xC80000u);
    EXPECT_EQ(screen_pixel(100, 100), 0x0A141Eu);
    VIDEOUPDATE();
    EXPECT_EQ(frame_pixel(6, 7), 0xC80000u);
    CLOSEGRAPHICS();
  }
}

TEST_F(VideoTest, StorageWithoutAScreenOrContentsKeepsLittle) {
  // With no screen open there is nothing to save, and the destructor must not open one.
  delete new TVIDEOSTORAGE(true);
  EXPECT_FALSE(VIDEOACTIVE());
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, kGameWindowed), MZ_OK);
  VIDEOLOCK();
  VIDEO()->CLS(VIDEO()->RGB(255, 255, 255));
  VIDEOUNLOCK();
  auto* storage = new TVIDEOSTORAGE(false);
  // The note about the screen is there without the one about its contents, so the destructor
  // reopens the mode but has no pixels to put back.
  EXPECT_EQ(storage->STORAGENOTES, STORAGE_VIDEOCANVAS);
  delete storage;
  ASSERT_TRUE(VIDEOACTIVE());
  EXPECT_EQ(screen_pixel(1, 1), 0u) << "contents not kept: a fresh, cleared surface";
}

TEST_F(VideoTest, StorageWhoseScreenCannotComeBackFreesTheCursor) {
  use_modes({{1024, 768, 32, 60}, {800, 600, 32, 60}});
  ASSERT_EQ(OPENGRAPHICS(800, 600, 32, 0x3000), MZ_OK);
  auto* storage = new TVIDEOSTORAGE(true);
  // The mode disappears while the storage holds the closed screen, so the reopening in its
  // destructor fails. The destructor must get through that without an error escaping.
  platform::null::set_display_modes({{1024, 768, 32, 60}});
  mz8graph_reset();  // the mode list no longer has 800 x 600
  delete storage;    // the leak checker sees the cursor freed
  EXPECT_FALSE(VIDEOACTIVE());
}

}  // namespace
