#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("brellies_fonts_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    mz8suite_reset();
    mz8fonts_init();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // DejaVu Sans copied under NAME, in the system's internal path form.
  MZFILEPATH dejavu_as(const std::string& name) {
    fs::copy_file(kDejaVu, dir_ / name, fs::copy_options::overwrite_existing);
    return platform::from_host_path((dir_ / name).string());
  }
  MZFILEPATH file_with(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
    return platform::from_host_path((dir_ / name).string());
  }
  std::unique_ptr<TFONT_TRUETYPE> dejavu(int x, int y, bool aa = false) {
    std::unique_ptr<TFONT_TRUETYPE> f(TFONT_TRUETYPE::LOAD_TTF(dejavu_as("DejaVuSans.ttf"), x, y));
    if (f && aa) f->SETFONTFLAGS(FONT_ANTIALIAS, true);
    return f;
  }
  static std::unique_ptr<TIMAGE> black(int w, int h) {
    std::unique_ptr<TIMAGE> img(new TIMAGE(w, h));
    img->BAR(0, 0, w - 1, h - 1, img->RGB(0, 0, 0));
    return img;
  }
  // The rows of a glyph map that hold any coverage, first and last.
  static std::pair<int, int> ink_rows(const TTRUETYPEGLYPH& g) {
    int first = -1, last = -1;
    for (int y = 0; y < g.RASTERMAP.ROWS; ++y)
      for (int x = 0; x < g.RASTERMAP.WIDTH; ++x)
        if (g.ALPHAMAP->GETPIXEL(x, y)) {
          if (first < 0) first = y;
          last = y;
        }
    return {first, last};
  }

  fs::path dir_;
};

bool sysfont_bit(int c, int row, int col) { return SYSFONT[16 * c + row] & (0x80 >> col); }

}  // namespace

TEST_F(Fonts, LoadFontChoosesByExtension) {
  struct Case {
    const char* name;
    bool truetype;
  };
  for (Case c : {Case{"a.ttf", true}, Case{"b.TTF", true}, Case{"c.Ttf", true}, Case{"d.qTf", true},
                 Case{"e.ttf2", false}, Case{"f.fon", false}, Case{"ab", false}, Case{"ttf", false}}) {
    std::unique_ptr<TFONT> f(LOADFONT(dejavu_as(c.name), 9, 17));
    ASSERT_TRUE(f) << c.name;
    EXPECT_EQ(dynamic_cast<TFONT_TRUETYPE*>(f.get()) != nullptr, c.truetype) << c.name;
    EXPECT_EQ(f->CHARSIZEX, 9) << c.name;
    EXPECT_EQ(f->CHARSIZEY, 17) << c.name;
    if (!c.truetype) {
      auto* b = dynamic_cast<TFONT_BITMAP*>(f.get());
      ASSERT_TRUE(b) << c.name;
      EXPECT_EQ(b->ALPHAMAP, nullptr) << "a raw font reads no file";
      EXPECT_EQ(b->BYTESPERCHAR, 2 * 17);
      EXPECT_EQ(f->TEXTWIDTH("abc"), 27);
      std::unique_ptr<TIMAGE> img = black(40, 20);
      f->WRITEIMAGE(img.get(), 0, 0, "abc", img->RGB(255, 255, 255));
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(img->GETPIXEL(x, y), img->RGB(0, 0, 0));
    }
  }
  // Missing files and files that are not fonts give nil, never a throw.
  EXPECT_EQ(LOADFONT(platform::from_host_path((dir_ / "none.ttf").string()), 12, 12), nullptr);
  EXPECT_EQ(LOADFONT(file_with("text.ttf", "this is not a font at all"), 12, 12), nullptr);
  EXPECT_EQ(LOADFONT(file_with("empty.qtf", ""), 12, 12), nullptr);
  // A font of another kind under a TrueType name is not a TrueType face.
  const char* type1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";
  if (fs::exists(type1)) {
    fs::copy_file(type1, dir_ / "type1.ttf");
    EXPECT_EQ(LOADFONT(platform::from_host_path((dir_ / "type1.ttf").string()), 12, 12), nullptr);
  }
  fs::create_directory(dir_ / "folder.ttf");
  EXPECT_EQ(LOADFONT(platform::from_host_path((dir_ / "folder.ttf").string()), 12, 12), nullptr);
}

TEST_F(Fonts, SystemFontMeasuresAndKeepsItsSize) {
  ASSERT_TRUE(FONT_SYSTEM);
  EXPECT_EQ(DEFAULTFONT, FONT_SYSTEM);
  TFONT* f = FONT_SYSTEM;
  EXPECT_EQ(f->TEXTWIDTH("Hello"), 40);
  EXPECT_EQ(f->TEXTHEIGHT("Hello"), 16);
  EXPECT_EQ(f->TEXTWIDTH(""), 0);
  EXPECT_EQ(f->TEXTHEIGHT(""), 16);
  f->SETFONTSIZE(10, 20);
  EXPECT_EQ(f->CHARSIZEX, 8);
  EXPECT_EQ(f->CHARSIZEY, 16);
  MZFLAGS before = f->FONTFLAGS;
  f->SETFONTFLAGS(FONT_ANTIALIAS, true);
  EXPECT_EQ(f->FONTFLAGS, before | FONT_ANTIALIAS);
  f->SETFONTFLAGS(FONT_ANTIALIAS, false);
  EXPECT_EQ(f->FONTFLAGS, before);
  // The table's landmarks: empty codes, a full block, a capital A with ink.
  for (int c : {0x00, 0x20, 0xFF})
    for (int r = 0; r < 16; ++r) EXPECT_EQ(SYSFONT[16 * c + r], 0) << c;
  for (int r = 0; r < 16; ++r) EXPECT_EQ(SYSFONT[16 * 0xDB + r], 0xFF);
  int ink = 0;
  for (int r = 0; r < 16; ++r) ink += __builtin_popcount(SYSFONT[16 * 'A' + r]);
  EXPECT_GT(ink, 15);
}

TEST_F(Fonts, SystemFontDrawsExactlyItsGlyphs) {
  std::unique_ptr<TIMAGE> img = black(40, 30);
  TCOLOUR red = img->RGB(255, 0, 0);
  FONT_SYSTEM->WRITEIMAGE(img.get(), 10, 5, "AB", red);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      bool set = false;
      if (y >= 5 && y <= 20 && x >= 10 && x <= 17) set = sysfont_bit('A', y - 5, x - 10);
      if (y >= 5 && y <= 20 && x >= 18 && x <= 25) set = sysfont_bit('B', y - 5, x - 18);
      ASSERT_EQ(img->GETPIXEL(x, y), set ? red : img->RGB(0, 0, 0)) << x << "," << y;
    }
  // The shadow form draws COL2 one pixel down and right, then COL on top.
  std::unique_ptr<TIMAGE> s = black(20, 20);
  s->WRITEXY(0, 0, "\xDB", s->RGB(255, 255, 255), s->RGB(0, 0, 255));
  EXPECT_EQ(s->GETPIXEL(8, 16), s->RGB(0, 0, 255));
  EXPECT_EQ(s->GETPIXEL(7, 15), s->RGB(255, 255, 255));
  EXPECT_EQ(s->GETPIXEL(8, 0), s->RGB(0, 0, 0));
}

TEST_F(Fonts, SystemFontTextureTilesInTargetSpace) {
  std::unique_ptr<TIMAGE> tex(new TIMAGE(2, 2));
  TCOLOUR t[4] = {tex->RGB(10, 0, 0), tex->RGB(20, 0, 0), tex->RGB(30, 0, 0), tex->RGB(40, 0, 0)};
  for (int i = 0; i < 4; ++i) tex->PUTPIXEL(i % 2, i / 2, t[i]);
  std::unique_ptr<TIMAGE> img = black(30, 20);
  FONT_SYSTEM->WRITETEXTURE(img.get(), 3, 1, "\xDB\xDB", tex.get(), 0, 0);
  for (int y = 1; y <= 16; ++y)
    for (int x = 3; x <= 18; ++x) ASSERT_EQ(img->GETPIXEL(x, y), t[(x % 2) + 2 * (y % 2)]) << x << "," << y;
  EXPECT_EQ(img->GETPIXEL(19, 1), img->RGB(0, 0, 0));
}

// Texts hold Windows-1252 bytes, which the TrueType writer reads through its own older table:
// ASCII is itself, and each letter above it draws another character of the face, or the face's
// missing-glyph box where the table has none.
TEST_F(Fonts, TrueTypeDrawsTheBytesAboveAsciiAsItsTableSays) {
  auto f = dejavu(12, 12);
  ASSERT_TRUE(f);
  FT_Library library = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Face face = nullptr;
  ASSERT_EQ(FT_New_Face(library, kDejaVu, 0, &face), 0);
  struct Case {
    const char* letter;  // as Windows-1252 has it
    uint8_t byte;
    FT_ULong drawn;  // the code point drawn; 0 the missing-glyph box
  } cases[] = {
      {"e", 'e', 'e'},     {"~", '~', '~'},     {"é", 0xE9, 0x0398}, {"è", 0xE8, 0x03A6}, {"ñ", 0xF1, 0x00B1},
      {"ö", 0xF6, 0x00F7}, {"À", 0xC0, 0x2514}, {"É", 0xC9, 0x2554}, {"£", 0xA3, 0x00FA}, {"€", 0x80, 0x00C7},
      {"ÿ", 0xFF, 0x00FF}, {"ß", 0xDF, 0},      {"Ü", 0xDC, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f->glyph_index(c.byte), MZINTEGER(c.drawn ? FT_Get_Char_Index(face, c.drawn) : 0)) << c.letter;
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}

TEST_F(Fonts, TrueTypeSizesRasterAndBaseline) {
  auto f = dejavu(12, 12);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->HAS_CHARMAP);
  EXPECT_EQ(f->X_PPEM, 16);
  EXPECT_EQ(f->Y_PPEM, 16);
  MZINTEGER h = f->glyph_index('H');
  ASSERT_GT(h, 0);
  f->ASSERTGLYPH(h);
  const TTRUETYPEGLYPH& g = f->GLYPHTABLE[h];
  ASSERT_TRUE(g.LOADED);
  EXPECT_EQ(g.RASTERMAP.WIDTH, 32);
  // The em's 18 rows and the rows added for the face's extent above and below.
  EXPECT_GT(f->RASTER_ABOVE, 0);
  EXPECT_GT(f->RASTER_BELOW, 0);
  EXPECT_EQ(g.RASTERMAP.ROWS, 18 + f->RASTER_ABOVE + f->RASTER_BELOW);
  EXPECT_EQ(g.RASTERMAP.COLS, 4);
  EXPECT_EQ(g.ALPHAMAP->MYDEPTH, 1);
  // 'H' stands on the baseline (yMin 0): its ink ends 5 pixels above the em
  // raster's bottom edge, and its height is its ink rows plus one.
  auto [top, bottom] = ink_rows(g);
  EXPECT_EQ(bottom - f->RASTER_ABOVE, 18 - 5 - 1);
  EXPECT_EQ(f->TEXTHEIGHT("H"), bottom - top + 1 + 1);
  EXPECT_EQ(g.ADVANCE, g.WIDTH);
  EXPECT_GT(g.ADVANCE, 8);
  EXPECT_LT(g.ADVANCE, 16);
  // A descender lowers the glyph into the room below the baseline.
  f->ASSERTGLYPH(f->glyph_index('g'));
  EXPECT_GT(ink_rows(f->GLYPHTABLE[f->glyph_index('g')]).second, bottom);

  EXPECT_EQ(f->TEXTHEIGHT(""), 0);
  EXPECT_EQ(f->TEXTWIDTH(""), 0);
  f->ASSERTGLYPH(f->glyph_index(' '));
  EXPECT_EQ(f->TEXTWIDTH("    "), 4 * f->GLYPHTABLE[f->glyph_index(' ')].ADVANCE);
  EXPECT_EQ(f->TEXTWIDTH("HH"), 2 * f->GLYPHTABLE[h].ADVANCE  /* the table grew: g may have moved */);
  EXPECT_EQ(f->glyph_index(0x99), f->glyph_index(0x94));
  EXPECT_NE(f->glyph_index(0x99), f->glyph_index('o'));

  // 24 points: 32 pixels per em.
  f->SETFONTSIZE(24, 24);
  EXPECT_EQ(f->X_PPEM, 32);
  f->SETFONTSIZE(12, 24);
  EXPECT_EQ(f->X_PPEM, 16);
  EXPECT_EQ(f->Y_PPEM, 32);
}

TEST_F(Fonts, AntiAliasingUsesFiveLevels) {
  auto f = dejavu(12, 12, true);
  ASSERT_TRUE(f);
  std::set<int> levels;
  for (const char* s : {"Hamburgefonstiv", "@&%0123456789"}) {
    f->TEXTWIDTH(s);
    for (const char* p = s; *p; ++p) {
      const TTRUETYPEGLYPH& g = f->GLYPHTABLE[f->glyph_index(uint8_t(*p))];
      ASSERT_EQ(g.ALPHAMAP->MYDEPTH, 8);
      EXPECT_EQ(g.RASTERMAP.COLS, 32);
      for (uint8_t b : g.RASTERMAP.BUFFER) levels.insert(b);
    }
  }
  EXPECT_EQ(levels, (std::set<int>{0, 64, 128, 192, 255}));

  // Drawn onto black in white, every pixel is one of the five levels' blends.
  std::unique_ptr<TIMAGE> img = black(120, 20);
  f->WRITEIMAGE(img.get(), 2, 1, "Anti", img->RGB(255, 255, 255));
  std::set<int> drawn;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x) {
      uint8_t r, g, b;
      img->MYPALETTE->COLOURRGB(img->GETPIXEL(x, y), r, g, b);
      drawn.insert(r);
    }
  // White over black at coverage V blends to (255 V) shr 8.
  EXPECT_EQ(drawn, (std::set<int>{0, 63, 127, 191, 255}));
}

TEST_F(Fonts, CacheKeptOrDroppedOnChanges) {
  auto f = dejavu(12, 12);
  ASSERT_TRUE(f);
  MZINTEGER a = f->glyph_index('A');
  f->TEXTWIDTH("A");
  EXPECT_TRUE(f->GLYPHTABLE[a].LOADED);
  f->SETFONTSIZE(12, 12);
  EXPECT_TRUE(f->GLYPHTABLE[a].LOADED) << "the same size keeps the cache";
  f->SETFONTFLAGS(0x100, true);
  EXPECT_TRUE(f->GLYPHTABLE[a].LOADED) << "other flags keep the cache";
  f->SETFONTSIZE(13, 12);
  EXPECT_FALSE(f->GLYPHTABLE[a].LOADED) << "another size drops it";
  f->TEXTWIDTH("A");
  f->SETFONTFLAGS(FONT_ANTIALIAS, true);
  EXPECT_FALSE(f->GLYPHTABLE[a].LOADED) << "anti-aliasing drops it";
  // Fixed size: the size stays.
  f->SETFONTFLAGS(FONT_FIXEDSIZE, true);
  f->SETFONTSIZE(30, 30);
  EXPECT_EQ(f->CHARSIZEX, 13);
  EXPECT_EQ(f->X_PPEM, 17);
}

TEST_F(Fonts, SizesWithoutPixelsDrawNothing) {
  struct Case { int x, y; };
  for (Case c : {Case{0, 0}, Case{0, 12}, Case{12, 0}, Case{-5, -5}, Case{100000, 100000}}) {
    auto f = dejavu(c.x, c.y, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TEXTWIDTH("abc"), 0) << c.x << "x" << c.y;
    EXPECT_EQ(f->TEXTHEIGHT("abc"), 0);
    std::unique_ptr<TIMAGE> img = black(30, 30);
    f->WRITEIMAGE(img.get(), 0, 0, "abc", img->RGB(255, 255, 255));
    f->WRITETEXTURE(img.get(), 0, 0, "abc", img.get(), 0, 0);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 30; ++x) ASSERT_EQ(img->GETPIXEL(x, y), img->RGB(0, 0, 0));
    // Back to a real size, it draws again.
    f->SETFONTSIZE(12, 12);
    EXPECT_GT(f->TEXTWIDTH("abc"), 0);
  }
}

TEST_F(Fonts, MonoGlyphsDrawInTheExactColour) {
  auto f = dejavu(12, 12);
  ASSERT_TRUE(f);
  std::unique_ptr<TIMAGE> img = black(60, 80);
  TCOLOUR col = img->RGB(0, 200, 100);
  f->WRITEIMAGE(img.get(), 5, 30, "Ix", col);
  MZINTEGER i = f->glyph_index('I');
  const TTRUETYPEGLYPH& g = f->GLYPHTABLE[i];
  const int top = 30 - f->RASTER_ABOVE;  // where the map's first row lands
  for (int y = 0; y < g.RASTERMAP.ROWS; ++y)
    for (int x = 0; x < g.ADVANCE; ++x)
      ASSERT_EQ(img->GETPIXEL(5 + x, top + y), g.ALPHAMAP->GETPIXEL(x, y) ? col : img->RGB(0, 0, 0)) << x << "," << y;
  // The second glyph starts one advance on.
  int xs = 5 + g.ADVANCE;
  const TTRUETYPEGLYPH& gx = f->GLYPHTABLE[f->glyph_index('x')];
  bool any = false;
  for (int y = 0; y < gx.RASTERMAP.ROWS; ++y)
    for (int x = 0; x < gx.ADVANCE; ++x)
      if (gx.ALPHAMAP->GETPIXEL(x, y)) {
        any = true;
        ASSERT_EQ(img->GETPIXEL(xs + x, top + y), col);
      }
  EXPECT_TRUE(any);
}

TEST_F(Fonts, SamplePictureIsWritten) {
  // A picture of the three fonts to look at: written into the build folder.
  std::unique_ptr<TIMAGE> img(new TIMAGE(360, 150));
  img->BAR(0, 0, 359, 149, img->RGB(30, 40, 70));
  FONT_SYSTEM->WRITEIMAGE(img.get(), 6, 6, "System font: Brellies 0123 \x01\x03\xDB\xB1", img->RGB(255, 255, 255));
  auto small = dejavu(12, 12, true);
  auto large = dejavu(24, 24, true);
  ASSERT_TRUE(small && large);
  small->WRITEIMAGE(img.get(), 6, 30, "DejaVu Sans 12 pt: The quick brown fox", img->RGB(255, 220, 120));
  large->WRITEIMAGE(img.get(), 6, 56, "24 pt: Bgj\x99 \x90\x8F\xA5\x9A", img->RGB(160, 255, 160));
  auto mono = dejavu(14, 14);
  mono->WRITEIMAGE(img.get(), 6, 104, "14 pt black and white", img->RGB(255, 255, 255));
  std::string out = std::string(BRELLIES_BINARY_DIR) + "/fonts_sample.bmp";
  ASSERT_TRUE(SAVE_IMAGE_TO_BMP_FILE(img.get(), platform::from_host_path(out)));
  EXPECT_TRUE(fs::exists(out));
}

namespace {

// The rows of an image that hold any pixel other than black, first and last (-1 when none).
std::pair<int, int> lit_rows(TIMAGE* img) {
  int first = -1, last = -1;
  for (int y = 0; y < img->MYHEIGHT; ++y)
    for (int x = 0; x < img->MYWIDTH; ++x)
      if (img->GETPIXEL(x, y) != img->RGB(0, 0, 0)) {
        if (first < 0) first = y;
        last = y;
      }
  return {first, last};
}

// The faces the game's fonts are made from.
const char* const kGameFaces[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-SemiBold.otf",
    "/usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf",
};

// Accented capitals as text bytes (code page 437: \x90 E acute, \x8F A ring, \xA5 N tilde,
// \x9A U diaeresis) and tall or deep letters.
const char kTallText[] = "\x90\x8F\xA5\x9A" "Hbdfgjklpy|()[]{}";

}  // namespace

TEST_F(Fonts, AccentedCapitalsKeepTheirMarks) {
  // Each accented capital drawn alone has ink above the top of its plain capital drawn at the
  // same place: the mark.
  const struct {
    const char* accented;
    const char* plain;
  } letters[] = {{"\x90", "E"}, {"\x8F", "A"}, {"\xA5", "N"}, {"\x9A", "U"}};
  for (int points : {9, 12, 24, 36})
    for (bool aa : {false, true}) {
      auto f = dejavu(points, points, aa);
      ASSERT_TRUE(f);
      for (const auto& l : letters) {
        std::unique_ptr<TIMAGE> plain = black(120, 160), accented = black(120, 160);
        f->WRITEIMAGE(plain.get(), 10, 50, l.plain, plain->RGB(255, 255, 255));
        f->WRITEIMAGE(accented.get(), 10, 50, l.accented, accented->RGB(255, 255, 255));
        auto [plain_top, plain_bottom] = lit_rows(plain.get());
        auto [acc_top, acc_bottom] = lit_rows(accented.get());
        ASSERT_GE(plain_top, 0) << l.plain << " " << points;
        EXPECT_LT(acc_top, plain_top - 1) << l.plain << " at " << points << " pt, aa " << aa;
        EXPECT_EQ(acc_bottom, plain_bottom) << l.plain << " at " << points << " pt, aa " << aa;
      }
    }
}

TEST_F(Fonts, NoGlyphOfTheGameFacesIsCutByItsRaster) {
  // Ink in a map's first or last row may have been cut there: no glyph of the game's faces
  // reaches either, at the sizes the game uses up to 48 pixels per em.
  for (const char* face : kGameFaces) {
    if (!fs::exists(face)) continue;
    fs::copy_file(face, dir_ / "face.ttf", fs::copy_options::overwrite_existing);
    const MZFILEPATH name = platform::from_host_path((dir_ / "face.ttf").string());
    std::unique_ptr<TFONT_TRUETYPE> f(TFONT_TRUETYPE::LOAD_TTF(name, 12, 12));
    ASSERT_TRUE(f) << face;
    for (int points : {9, 12, 18, 24, 36})
      for (bool aa : {false, true}) {
        f->SETFONTSIZE(points, points);
        f->SETFONTFLAGS(FONT_ANTIALIAS, aa);
        for (const char* c = kTallText; *c; ++c) {
          MZINTEGER idx = f->glyph_index(uint8_t(*c));
          f->ASSERTGLYPH(idx);
          if (idx < 0 || !f->GLYPHTABLE[idx].ALPHAMAP) continue;
          const TTRUETYPEGLYPH& g = f->GLYPHTABLE[idx];
          auto [top, bottom] = ink_rows(g);
          if (top < 0) continue;
          EXPECT_GT(top, 0) << face << " '" << *c << "' at " << points << " pt, aa " << aa;
          EXPECT_LT(bottom, g.RASTERMAP.ROWS - 1) << face << " '" << *c << "' at " << points << " pt, aa " << aa;
        }
      }
  }
}

TEST_F(Fonts, TextLandsOnTheSameBaselineForADrawingPosition) {
  // 'H' sits on the baseline, which lies (16 * (em + 2) + 32) / 64 pixels above the bottom of
  // the em raster drawn at Y: at 12 pt (16 pixels) 5 of its 18 rows, at 24 pt (32) 9 of 34.
  const struct {
    int points;
    int ink_bottom;  // below Y
  } cases[] = {{12, 18 - 5 - 1}, {24, 34 - 9 - 1}};
  for (const auto& c : cases)
    for (bool aa : {false, true})
      for (int y : {0, 7, 40}) {
        auto f = dejavu(c.points, c.points, aa);
        std::unique_ptr<TIMAGE> img = black(80, 120);
        f->WRITEIMAGE(img.get(), 3, y, "H", img->RGB(255, 255, 255));
        EXPECT_EQ(lit_rows(img.get()).second, y + c.ink_bottom) << c.points << " pt at " << y << ", aa " << aa;
        std::unique_ptr<TIMAGE> tex = black(80, 120), pattern = black(2, 2);
        pattern->BAR(0, 0, 1, 1, pattern->RGB(200, 100, 50));
        f->WRITETEXTURE(tex.get(), 3, y, "H", pattern.get(), 0, 0);
        EXPECT_EQ(lit_rows(tex.get()).second, y + c.ink_bottom) << c.points << " pt textured at " << y;
      }
}
