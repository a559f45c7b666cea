// The sprite table and glyph sets: the generated sheets, opaque boxes, copy slots, damaged sheets, half-size glyphs and the glyph-text writer.
#include <filesystem>

#include "tests/gamegfx/gamegfx_fixture.h"

using namespace gamegfx;

namespace {

// Loads sprite and glyph sheets from files and checks the global tables the loaders fill. Each
// test first puts a sheet under the program folder or switches to the generated data tree, then
// calls the loader, and only then reads sizes, opaque boxes and pixels. Records count from 1 in
// the tables, so recs[k - 1] becomes sprite or glyph k. No colour set is painted here, which is
// why a copy slot can be compared pixel for pixel with its source.
class Sheets : public GameGfx {};

// Glyph i is solid (200, 10 i, 0) and i mod 5 + 3 pixels wide.
std::vector<Rec> glyph_records(int n) {
  std::vector<Rec> recs;
  // The green byte wraps after glyph 25, so glyph 36 gets 360 - 256 = 104. Widths run from 3 to 7,
  // which makes glyph 1 (4 wide) and glyph 2 (5 wide) move a pen by different amounts.
  for (int i = 1; i <= n; ++i) recs.push_back(Rec{i % 5 + 3, 8, {}, 200, uint8_t(10 * i), 0});
  return recs;
}

}  // namespace

TEST_F(Sheets, GeneratedSheetsLoadWithCopiesEqualToTheirSources) {
  use_data_tree();
  ASSERT_EQ(LOADSPRITES(), 0);
  ASSERT_GE(SPRITEN, 205);
  // A source of 0 means the slot is no copy, so the assertion stops the test before SPRITEP[0]
  // could be taken for a source.
  for (MZINTEGER slot = 1001; slot <= 1174; ++slot) {
    const MZINTEGER source = copy_source(slot);
    ASSERT_GT(source, 0) << slot;
    EXPECT_TRUE(same_pixels(SPRITEP[slot], SPRITEP[source])) << slot << " from " << source;
    EXPECT_TRUE(SPRITEP[slot]->MYIMAGEFLAGS & IMAGE_TRANSPARENT) << slot;
    EXPECT_EQ(SPRITEP[slot]->TRANSPARENT, QBLACK) << slot;
  }
  // The slots sit on both sides of each jump in the mapping: 1012 comes from 25 but 1013 from 4,
  // 1084 from 15 but 1085 from 162. Slots 1000 and 1175 lie just outside the copies and give 0.
  struct Case { MZINTEGER slot, source; };
  for (Case c : {Case{1001, 16}, Case{1012, 25}, Case{1013, 4}, Case{1084, 15}, Case{1085, 162}, Case{1156, 173},
                 Case{1157, 64}, Case{1174, 66}, Case{1000, 0}, Case{1175, 0}})
    EXPECT_EQ(copy_source(c.slot), c.source) << c.slot;
  // No record fills slot 0, as the first one goes to slot 1, yet the loader leaves a 1 x 1 black
  // image there.
  ASSERT_NE(SPRITEP[0], nullptr);
  EXPECT_EQ(SPRITEP[0]->MYWIDTH, 1);
  EXPECT_EQ(SPRITEP[0]->GETPIXEL(0, 0), QBLACK);
  for (MZINTEGER k = 1; k <= SPRITEN; ++k) {
    EXPECT_EQ(SPRITEP[k]->MYWIDTH, SPRITEW[k]) << k;
    // The test for a blank sprite relies on how an empty box is stored: a black 3 x 3 sprite keeps
    // first column 2 and last column 0, so first exceeds last.
    EXPECT_LE(SPRITEX1[k], SPRITEX2[k]) << "sheet sprite " << k << " has no opaque pixel";
  }

  ASSERT_EQ(LOADQFONT(GLYPHFILENAME), 0);
  for (MZINTEGER g = 1; g <= 36; ++g) {
    ASSERT_NE(FONTP[g], nullptr) << g;
    EXPECT_EQ(FONT2W[g], FONTW[g] / 2) << g;
    EXPECT_EQ(FONT2P[g]->MYHEIGHT, FONTH[g] / 2) << g;
  }
  EXPECT_TRUE(message_window_log().empty());
}

TEST_F(Sheets, OpaqueBoxesAndEmptySprites) {
  // All 173 records are needed even though four are studied, because copy slot 1156 takes its
  // image from sprite 173.
  std::vector<Rec> recs = plain_records(173);
  recs[0] = Rec{3, 3, std::vector<uint8_t>(27, 0)};                              // all black
  recs[1] = Rec{3, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9}};  // one pixel at (2, 1)
  recs[2] = Rec{0, 0};                                                           // empty, legal
  recs[3] = Rec{2, 1, {0, 0, 1, 0, 0, 0}};  // (0, 0, 1) is not black in 32 bits
  write("data/Brellies/blocks.qsp", make_sheet(recs));
  ASSERT_EQ(LOADSPRITES(), 0);
  struct Box { MZINTEGER k, x1, y1, x2, y2; };
  // A box starts inverted, at (width - 1, height - 1) and (0, 0), and closes in on opaque pixels.
  // With none it stays so: 3 x 3 gives 2, 2, 0, 0 and 0 x 0 gives -1, -1, 0, 0.
  for (Box b : {Box{1, 2, 2, 0, 0}, Box{2, 2, 1, 2, 1}, Box{3, -1, -1, 0, 0}, Box{4, 0, 0, 0, 0}}) {
    EXPECT_EQ(SPRITEX1[b.k], b.x1) << b.k;
    EXPECT_EQ(SPRITEY1[b.k], b.y1) << b.k;
    EXPECT_EQ(SPRITEX2[b.k], b.x2) << b.k;
    EXPECT_EQ(SPRITEY2[b.k], b.y2) << b.k;
  }
  // The empty sprite exists and draws nothing.
  ASSERT_NE(SPRITEP[3], nullptr);
  EXPECT_EQ(SPRITEP[3]->MYWIDTH, 0);
  VIDEO123->CLS(rgb(1, 2, 3));
  SPRITEP[3]->PASTE(VIDEO123, 0, 0);
  EXPECT_EQ(VIDEO123->GETPIXEL(0, 0), rgb(1, 2, 3));
  // Black is transparent when pasted.
  SPRITEP[2]->PASTE(VIDEO123, 10, 10);
  EXPECT_EQ(VIDEO123->GETPIXEL(10, 10), rgb(1, 2, 3));
  EXPECT_EQ(VIDEO123->GETPIXEL(12, 11), rgb(9, 9, 9));
}

TEST_F(Sheets, SlotsBeyondTheSheetKeepTheirImagesAndCopiesReplaceTheSheets) {
  write("data/Brellies/blocks.qsp", make_sheet(plain_records(173)));
  // Slot 1500 is past both the 173 records and the last copy slot, 1174, so the load must leave it
  // alone. Slot 1001 is a copy slot, and its 7 x 7 image has to give way to sprite 16.
  SPRITEP[1500] = new TIMAGE(5, 5);
  SPRITEP[1001] = new TIMAGE(7, 7);
  ASSERT_EQ(LOADSPRITES(), 0);
  ASSERT_NE(SPRITEP[1500], nullptr);
  EXPECT_EQ(SPRITEP[1500]->MYWIDTH, 5);
  EXPECT_TRUE(same_pixels(SPRITEP[1001], SPRITEP[16]));
  // The count covers the sheet's records only, not the copy slots filled above them.
  EXPECT_EQ(SPRITEN, 173);
}

TEST_F(Sheets, DamagedSheetsEndTheProgramWithTheReinstallMessage) {
  struct Case {
    const char* what;
    bool glyphs;
    Bytes bytes;  // empty: no file
  };
  auto without_last_byte = [](Bytes b) {
    b.pop_back();
    return b;
  };
  // A record of 0 x 5 carries its six-byte head and no pixels, so the sheet stays well formed and
  // only the size can be refused. Sprite 3 may be empty, but 16 and 66 are sources of copies.
  auto zero_sized = [](std::vector<Rec> recs, int k) {
    recs[size_t(k - 1)] = Rec{0, 5};
    return make_sheet(recs);
  };
  const Case cases[] = {
      {"missing sprite sheet", false, {}},
      {"sprite sheet ends early", false, without_last_byte(make_sheet(plain_records(180)))},
      {"sprite count past its records", false, make_sheet(plain_records(180), 181)},
      {"more than 2000 sprites", false, make_sheet(plain_records(1), 2001)},
      {"too few for the copies", false, make_sheet(plain_records(172))},
      {"block source of size 0", false, zero_sized(plain_records(180), 16)},
      {"dust source of size 0", false, zero_sized(plain_records(180), 66)},
      {"head cut short", false, Bytes{'T', 'E', 'S'}},
      {"missing glyph sheet", true, {}},
      {"glyph sheet ends early", true, without_last_byte(make_sheet(glyph_records(36)))},
      {"35 glyphs", true, make_sheet(glyph_records(35))},
      {"glyph 36 of size 0", true, zero_sized(glyph_records(36), 36)},
      {"more than 256 glyphs", true, make_sheet(glyph_records(1), 257)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The sheet of the case before must go, or a "missing" case would find it and load it.
    // Clearing the log likewise lets the count below stand for this case alone.
    std::filesystem::remove_all(host("data"));
    const char* name = c.glyphs ? "data/Brellies/abc.qsp" : "data/Brellies/blocks.qsp";
    if (!c.bytes.empty()) write(name, c.bytes);
    message_window_log().clear();
    reopen_screen();
    if (c.glyphs)
      EXPECT_PROGRAM_ENDS_REFUSED(LOADQFONT(GLYPHFILENAME));
    else
      EXPECT_PROGRAM_ENDS_REFUSED(LOADSPRITES());
    // Exactly one message is expected, and the assertion also guards the read of element 0 below.
    ASSERT_EQ(message_window_log().size(), 1u);
    const std::string& text = message_window_log()[0];
    // The /h and /n are plain characters of the message text, not C++ escapes.
    EXPECT_NE(text.find("/hError/nThere was an error loading the file/n/n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.glyphs ? "abc.qsp/n/nPlease re-install the software" : "blocks.qsp/n/nPlease re-install"),
              std::string::npos)
        << text;
  }
}

TEST_F(Sheets, HalfSizeGlyphsAndTheDarkThreshold) {
  std::vector<Rec> recs = glyph_records(36);
  recs[0] = Rec{7, 4, {}, 200, 200, 200};
  // One channel at 127 keeps a pixel and three at 126 do not, so the threshold looks at the
  // channels singly and not at their sum (378 against 127).
  recs[1] = Rec{2, 1, {126, 126, 126, 127, 0, 0}};
  recs[2] = Rec{4, 2, {}, 130, 130, 130};  // its half is a pixel of about 130
  recs[3] = Rec{1, 1};                      // a half of 0 x 0
  write("data/Brellies/abc.qsp", make_sheet(recs));
  ASSERT_EQ(LOADQFONT(GLYPHFILENAME), 0);
  // Halves round down: 7 x 4 becomes 3 x 2, and the 1 x 1 glyph 4 becomes 0 x 0, which is accepted
  // although a full-size glyph 36 of size 0 is refused.
  EXPECT_EQ(FONT2W[1], 3);
  EXPECT_EQ(FONT2H[1], 2);
  EXPECT_EQ(FONT2P[1]->MYWIDTH, 3);
  EXPECT_EQ(FONTP[2]->GETPIXEL(0, 0), QBLACK);
  EXPECT_EQ(FONTP[2]->GETPIXEL(1, 0), rgb(127, 0, 0));
  EXPECT_NE(FONT2P[3]->GETPIXEL(0, 0), QBLACK);
  EXPECT_EQ(FONT2P[4]->MYWIDTH, 0);
  for (TIMAGE* img : {FONTP[1], FONT2P[1]}) {
    EXPECT_TRUE(img->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
    EXPECT_EQ(img->TRANSPARENT, QBLACK);
  }
}

TEST_F(Sheets, GlyphTextPenAndPlacement) {
  write("data/Brellies/abc.qsp", make_sheet(glyph_records(40)));
  ASSERT_EQ(LOADQFONT(GLYPHFILENAME), 0);
  // Letters of either case take glyphs 1 to 26, digits 1 to 9 take 27 to 35, and 0 takes 36. The
  // widths here are 4, 5, 5 and 4.
  const MZINTEGER w1 = FONTW[1], w2 = FONTW[2], w27 = FONTW[27], w36 = FONTW[36];
  struct Case {
    MZINTEGER font;
    const char* text;
    MZINTEGER end;  // the pen after the text, from 100
  };
  // In font 1 a space or comma moves the pen by 10, so "a1 0," ends at 100 + 4 + 5 + 10 + 4 + 10 =
  // 133. Font 2 uses the halved widths and 5, ending at 116. The hyphen adds nothing, and font 3
  // has no glyphs to advance by.
  const Case cases[] = {
      {1, "a1 0,", 100 + w1 + w27 + 10 + w36 + 10},
      {1, "A-B", 100 + w1 + w2},
      {2, "a1 0,", 100 + FONT2W[1] + FONT2W[27] + 5 + FONT2W[36] + 5},
      {1, "", 100},
      {3, "ABC", 100},
      {1, "\xe9?!", 100},  // no glyphs: nothing drawn, the pen stays
  };
  for (const Case& c : cases) EXPECT_EQ(qfxtext_end(c.font, 100, c.text), c.end) << c.font << " " << c.text;

  VIDEO123->CLS(rgb(0, 0, 200));
  QFXTEXT(VIDEO123, 1, 100, 50, "A-B", 0);
  EXPECT_EQ(VIDEO123->GETPIXEL(100, 50), rgb(200, 10, 0));       // glyph 1
  // Row 57 is the last of an 8-pixel glyph whose top is at 50, so this pixel checks the height as
  // well as the start of glyph 2 at column 104.
  EXPECT_EQ(VIDEO123->GETPIXEL(100 + w1, 57), rgb(200, 20, 0));  // glyph 2 right after, no gap
  EXPECT_EQ(VIDEO123->GETPIXEL(100, 49), rgb(0, 0, 200));        // tops stand on Y
  QFXTEXT(VIDEO123, 1, 300, 50, "0", 0);
  EXPECT_EQ(VIDEO123->GETPIXEL(300, 50), rgb(200, 104, 0));  // glyph 36 (360 in a byte)
  QFXTEXT(VIDEO123, 3, 400, 50, "A", 0);
  EXPECT_EQ(VIDEO123->GETPIXEL(400, 50), rgb(0, 0, 200));
  QFXTEXT(VIDEO123, 1, 636, 50, "A", 0);  // clipped at the edge
  EXPECT_EQ(VIDEO123->GETPIXEL(639, 50), rgb(200, 10, 0));
}
