// The toolkit's sprite sheet and square sheets: the generated sheet, counts, damaged sheets,
// averages and unloading.
#include "tests/tkres/tkres_fixture.h"

namespace {

// One record as the test describes it. Width and height take one byte each in the sheet and the
// positions two. Given colours must be w * h * 3 bytes long, since make_sheet copies them
// unchecked.
struct Sprite {
  int w, h;
  int px = 0, py = 0;
  std::vector<uint8_t> rgb = {};  // filled with a pattern when empty
};

// A sheet of the given records; each pixel's colour is (10 i, x, y) unless given.
Bytes make_sheet(const std::vector<Sprite>& sprites, int count = -1) {
  // A count given by the caller goes into the header as it is, even if it does not match the
  // records. That is how a sheet can claim 1101 sprites and contain none.
  if (count < 0) count = int(sprites.size());
  // The 6-byte header: four letters, then the count with the low byte first, so 257 is stored as
  // 1, 1.
  Bytes b = {'Q', 'S', 'P', '1', uint8_t(count), uint8_t(count >> 8)};
  for (size_t i = 0; i < sprites.size(); ++i) {
    const Sprite& s = sprites[i];
    // Each record starts with 6 bytes: width, height, then both positions low byte first, so
    // 0x1234 is stored as 0x34, 0x12. Three colour bytes per pixel follow, row by row.
    b.insert(b.end(), {uint8_t(s.w), uint8_t(s.h), uint8_t(s.px), uint8_t(s.px >> 8), uint8_t(s.py),
                       uint8_t(s.py >> 8)});
    if (!s.rgb.empty()) {
      b.insert(b.end(), s.rgb.begin(), s.rgb.end());
      continue;
    }
    // The red value wraps at 256, so records 0 to 25 have distinct reds and record 26 gets 4.
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) b.insert(b.end(), {uint8_t(10 * i), uint8_t(x), uint8_t(y)});
  }
  return b;
}

std::vector<Sprite> squares(int n, int side = 3) { return std::vector<Sprite>(size_t(n), Sprite{side, side}); }

class Sheets : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    open_screen();
  }
  std::vector<std::string>& errors() { return runtime_error_log(); }
};

}  // namespace

TEST_F(Sheets, GeneratedSheetLoadsAs200ImagesWithItsTransparencyList) {
  MAINDIR = data_tree_internal();
  ASSERT_EQ(LOADIMAGES(), 0);
  EXPECT_TRUE(errors().empty());
  ASSERT_EQ(QIMAGEN, 200);
  // Entry 0 is not one of the 200 sprites: those fill entries 1 to 200, and QIMAGEN does not count
  // it.
  ASSERT_NE(QIMAGE[0], nullptr);
  EXPECT_EQ(QIMAGE[0]->MYWIDTH, 10);
  for (int i = 1; i <= 200; ++i) {
    ASSERT_NE(QIMAGE[i], nullptr) << i;
    // The flag is compared in both directions, so an opaque image wrongly marked transparent fails
    // too.
    EXPECT_EQ((QIMAGE[i]->MYIMAGEFLAGS & IMAGE_TRANSPARENT) != 0, qimage_transparent(i)) << i;
    if (qimage_transparent(i)) {
      EXPECT_EQ(QIMAGE[i]->TRANSPARENT, QBLACK) << i;
    }
  }
  EXPECT_EQ(QIMAGE[201], nullptr);
}

TEST_F(Sheets, TransparencyListMatchesItsRanges) {
  // The list holds range ends and single entries, and the opaque list their neighbours: 20 and 45
  // are in, 19 and 46 out. 0 and 201 lie just outside the numbers a full sheet fills.
  const int transparent[] = {1, 7, 10, 12, 18, 20, 45, 51, 78, 81, 82, 87, 109, 120, 129, 134, 159, 169, 200};
  const int opaque[] = {8, 9, 11, 13, 17, 19, 46, 50, 79, 80, 83, 86, 110, 119, 130, 133, 160, 168, 0, 201};
  for (int i : transparent) EXPECT_TRUE(qimage_transparent(i)) << i;
  for (int i : opaque) EXPECT_FALSE(qimage_transparent(i)) << i;
}

TEST_F(Sheets, PixelsArriveInTheBackBuffersFormatRowByRow) {
  // All 200 records are needed for the count check; only two are replaced. Record index i becomes
  // entry i + 1, and both replacements start with a black pixel, so that only the transparency
  // flag makes them differ.
  std::vector<Sprite> sprites = squares(200, 2);
  sprites[6] = Sprite{2, 1, 0, 0, {0, 0, 0, 200, 100, 50}};   // entry 7: transparent
  sprites[7] = Sprite{2, 1, 0, 0, {0, 0, 0, 1, 2, 3}};        // entry 8: opaque
  write("data/quelso.qsp", make_sheet(sprites));
  ASSERT_EQ(LOADIMAGES(), 0);
  EXPECT_EQ(QIMAGE[7]->GETPIXEL(1, 0), VIDEO123->RGB(200, 100, 50));
  EXPECT_EQ(QIMAGE[7]->GETPIXEL(0, 0), QBLACK);
  EXPECT_TRUE(QIMAGE[7]->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_FALSE(QIMAGE[8]->MYIMAGEFLAGS & IMAGE_TRANSPARENT);
  EXPECT_EQ(QIMAGE[8]->GETPIXEL(0, 0), QBLACK);
  EXPECT_EQ(QIMAGE[8]->GETPIXEL(1, 0), VIDEO123->RGB(1, 2, 3));
  // Pasted over a white ground, entry 7 leaves its black pixel out and entry 8 does not.
  TIMAGE ground(4, 1);
  ground.CLS(VIDEO123->RGB(255, 255, 255));
  // Entry 7 covers columns 0 and 1, entry 8 columns 2 and 3, so the two black pixels land in
  // columns 0 and 2.
  QIMAGE[7]->PASTE(&ground, 0, 0);
  QIMAGE[8]->PASTE(&ground, 2, 0);
  EXPECT_EQ(ground.GETPIXEL(0, 0), VIDEO123->RGB(255, 255, 255));
  EXPECT_EQ(ground.GETPIXEL(2, 0), QBLACK);
}

TEST_F(Sheets, ACountOtherThan200IsRefusedAndEndsTheProgram) {
  struct Case {
    int records;
    const char* first_report;
  };
  const std::string full = std::string(home_.internal()) + "data\\quelso.qsp";
  // 199 and 201 fail the comparison with 200. 257 is over the table's limit of 256 and gets a
  // different report, whose text contains the path and so is put together in the loop.
  const Case cases[] = {{199, "LoadImages: qImageN<>200"},
                        {201, "LoadImages: qImageN<>200"},
                        {257, nullptr}};
  for (const Case& c : cases) {
    // LOADIMAGES throws when no screen is open, so each case starts with a fresh one instead of
    // relying on what the refused end left behind.
    reopen_screen();
    errors().clear();
    message_window_log().clear();
    write("data/quelso.qsp", make_sheet(squares(c.records)));
    EXPECT_PROGRAM_ENDS_REFUSED(LOADIMAGES());
    const std::string first = c.first_report ? c.first_report : "LoadImages: too many sprites " + full;
    ASSERT_EQ(errors().size(), 2u) << c.records;
    EXPECT_EQ(errors()[0], first);
    // The specific reason comes first and this general line last; the order is part of what is
    // tested.
    EXPECT_EQ(errors()[1], "LoadImages: exception occured");
    ASSERT_EQ(message_window_log().size(), 1u);
    EXPECT_EQ(message_window_log()[0],
              "/hError loading data\\quelso.qsp/nThere was an error while reading the file/n  data\\quelso.qsp"
              "/nthe file may be lost or corrupt./nPlease re-install the software to fix this problem.");
    // A refused sheet leaves no partly filled table: the count is 0 and the entries are empty.
    EXPECT_EQ(QIMAGEN, 0);
    EXPECT_EQ(QIMAGE[1], nullptr);
  }
}

TEST_F(Sheets, WithoutTheCountCheckAnyCountUpTo256Loads) {
  // Lifts only the demand for exactly 200. The upper limit stays, and entry 256 is the last one
  // that can be filled.
  CHECKIMAGESN = false;
  write("data/quelso.qsp", make_sheet(squares(256)));
  ASSERT_EQ(LOADIMAGES(), 0);
  EXPECT_EQ(QIMAGEN, 256);
  ASSERT_NE(QIMAGE[256], nullptr);
}

TEST_F(Sheets, DamagedSheetsFailThroughTheOrderlyEnd) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  Bytes cut = make_sheet(squares(200));
  // The last record has 3 * 3 * 3 = 27 colour bytes; 22 remain, so the first 199 records are sound
  // and the failure comes at the very end.
  cut.resize(cut.size() - 5);
  std::vector<Sprite> zero = squares(200);
  // This record has no colour bytes at all, so nothing is missing from the file; the width itself
  // must be refused.
  zero[50] = Sprite{0, 4};
  Bytes header_only = {'Q', 'S', 'P'};
  const Case cases[] = {{"cut off in the last record", cut},
                        {"a record of width 0", make_sheet(zero)},
                        {"shorter than its header", header_only},
                        {"empty", {}}};
  for (const Case& c : cases) {
    reopen_screen();
    errors().clear();
    write("data/quelso.qsp", c.bytes);
    EXPECT_PROGRAM_ENDS_REFUSED(LOADIMAGES());
    ASSERT_FALSE(errors().empty()) << c.name;
    // The last report is compared, not the first, because a more precise one may stand before it.
    EXPECT_EQ(errors().back(), "LoadImages: exception occured") << c.name;
    EXPECT_EQ(QIMAGEN, 0) << c.name;
    // Sprites read before the damage have to be freed too: in the cut sheet that is 199 of them.
    for (int i = 1; i <= MAXQIMAGEN; ++i) EXPECT_EQ(QIMAGE[i], nullptr) << c.name << " " << i;
  }
}

TEST_F(Sheets, AMissingSheetEndsTheProgram) {
  // No sheet was written in this test, and there is only the general report, without a reason
  // before it.
  EXPECT_PROGRAM_ENDS_REFUSED(LOADIMAGES());
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "LoadImages: exception occured");
}

TEST_F(Sheets, UnloadingEmptiesTheTableAndMarksTheToolkitNotStarted) {
  write("data/quelso.qsp", make_sheet(squares(200)));
  ASSERT_EQ(LOADIMAGES(), 0);
  // Set by hand so that the unloading can be seen to clear it. With the flag off QUELSOCURSOR does
  // nothing, and so does not reach for images that are gone.
  INIT2COMPLETE = true;
  UNLOADIMAGES();
  EXPECT_EQ(QIMAGEN, 0);
  EXPECT_EQ(QIMAGE[1], nullptr);
  EXPECT_FALSE(INIT2COMPLETE);
  // Entry 0 outlives the unloading, unlike the entries that came from the sheet.
  EXPECT_NE(QIMAGE[0], nullptr);
  ASSERT_EQ(LOADIMAGES(), 0);  // loads again, in the format of now
  EXPECT_EQ(QIMAGEN, 200);
}

TEST_F(Sheets, SquareSheetKeepsPositionsAndAverages) {
  std::vector<Sprite> sprites = {Sprite{2, 1, 0x1234, 7, {10, 20, 30, 21, 40, 61}},
                                 Sprite{1, 1, 0xFFFF, 0x8000, {255, 255, 255}}};
  write("squares.qsp", make_sheet(sprites));
  ASSERT_EQ(LOADSQUARES(MZSTRING(home_.internal()) + "squares.qsp"), 0);
  EXPECT_TRUE(errors().empty());
  ASSERT_EQ(SPN, 2);
  // Each channel is averaged on its own and cut to a whole number: red (10 + 21) / 2 = 15, green
  // (20 + 40) / 2 = 30, blue (30 + 61) / 2 = 45.
  EXPECT_EQ(SPA[1], MZINTEGER(VIDEO123->RGB(15, 30, 45)));
  EXPECT_EQ(SPPX[1], 0x1234);
  EXPECT_EQ(SPPY[1], 7);
  EXPECT_EQ(SPPX[2], 0xFFFF);  // zero-extended
  EXPECT_EQ(SPPY[2], 0x8000);
  EXPECT_EQ(SPP[1]->GETPIXEL(1, 0), VIDEO123->RGB(21, 40, 61));
  ASSERT_NE(SPP[0], nullptr);
  EXPECT_EQ(SPP[0]->GETPIXEL(0, 0), QBLACK);
}

TEST_F(Sheets, DamagedSquareSheetsShowTheirNameLiterallyAndEnd) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* first_report;  // before "exception occured", or none
  };
  std::vector<Sprite> zero = {Sprite{2, 2}, Sprite{3, 0}};
  Bytes cut = make_sheet(squares(3));
  cut.resize(cut.size() - 1);
  // The last sheet has no records behind its header, so the report about too many sprites shows
  // that the count is checked before any record is read.
  const Case cases[] = {{"a sprite of height 0", make_sheet(zero), nullptr},
                        {"cut off", cut, nullptr},
                        {"1101 records", make_sheet({}, 1101), "LoadSquares: too many sprites "}};
  // A name with "/" in it: markup would read "/n" as a line break.
  const std::string file = "a/nb.qsp";
  std::filesystem::create_directories(host("a"));
  for (const Case& c : cases) {
    reopen_screen();
    errors().clear();
    message_window_log().clear();
    write("a/nb.qsp", c.bytes);
    const MZSTRING name = MZSTRING(home_.internal()) + "a/nb.qsp";
    EXPECT_PROGRAM_ENDS_REFUSED(LOADSQUARES(name));
    ASSERT_FALSE(errors().empty()) << c.name;
    if (c.first_report) {
      // The log gets the name as it was passed; only the message window gets the version with
      // doubled slashes.
      EXPECT_EQ(errors()[0], std::string(c.first_report) + name.str()) << c.name;
    }
    EXPECT_EQ(errors().back(), "LoadSquares: exception occured") << c.name;
    EXPECT_EQ(SPN, 0) << c.name;
    ASSERT_EQ(message_window_log().size(), 1u);
    // FORMESSAGE doubles each slash of the name, so a/nb.qsp becomes a//nb.qsp and the window
    // shows one slash instead of breaking the line.
    const std::string shown = FORMESSAGE(name).str();
    EXPECT_NE(shown.find("a//nb.qsp"), std::string::npos);
    EXPECT_EQ(message_window_log()[0], "/hError loading " + shown + "/nThere was an error while reading the file/n" +
                                           shown +
                                           "/nthe file may be lost or corrupt./nPlease re-install the software "
                                           "to fix this problem.");
  }
}

TEST_F(Sheets, UnloadingSquaresReportsAnEntryFreedByHandOnce) {
  write("s.qsp", make_sheet(squares(3)));
  ASSERT_EQ(LOADSQUARES(MZSTRING(home_.internal()) + "s.qsp"), 0);
  delete SPP[2];
  // Null marks the entry as gone; the old address would be freed a second time by the unloading.
  SPP[2] = nullptr;
  UNLOADSQUARES();
  ASSERT_EQ(errors().size(), 1u);
  // The loop number is the index of the missing entry. Unloading goes on after the report, so
  // entry 3 is freed as well.
  EXPECT_EQ(errors()[0], "unloadSquares ->/nloop = 2/nimage=NIL");
  EXPECT_EQ(SPN, 0);
  EXPECT_EQ(SPP[0], nullptr);
  EXPECT_EQ(SPP[1], nullptr);
  EXPECT_EQ(SPP[3], nullptr);
}

TEST_F(Sheets, NoScreenIsFatal) {
  CLOSEGRAPHICS();
  // The plus turns each lambda into a plain function pointer, which gives both the same type, as
  // the list needs. x.qsp does not have to exist, since the error wanted here is the one about the
  // screen.
  for (auto load : {+[] { LOADIMAGES(); }, +[] { LOADSQUARES("x.qsp"); }}) {
    bool fatal = false;
    try {
      load();
    } catch (const EMZ8EXCEPTION& e) {
      fatal = true;
      EXPECT_NE(std::string(e.what()).find("videoActive=FALSE"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(fatal);
  }
}

TEST(SheetReader, ReadsFromMemoryAndRefusesToReadPastTheEnd) {
  Bytes b = make_sheet({Sprite{1, 2, 3, 4, {1, 2, 3, 4, 5, 6}}});
  SheetReader r(b.data(), b.size());
  // The count comes first because it moves the reader past the header; read_sprite then takes up
  // where the last call stopped.
  EXPECT_EQ(r.read_count(), 1);
  SheetSprite s;
  r.read_sprite(s);
  EXPECT_EQ(s.W, 1);
  EXPECT_EQ(s.H, 2);
  EXPECT_EQ(s.PX, 3);
  EXPECT_EQ(s.PY, 4);
  EXPECT_EQ(s.RGB, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  // The 18 bytes are used up: 6 of header, 6 of record and 1 * 2 * 3 of colour. Another read must
  // throw, whatever the count said.
  EXPECT_THROW(r.read_sprite(s), EMZ8EXCEPTION);
}
