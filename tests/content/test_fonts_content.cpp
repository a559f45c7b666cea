// Loads every font of the toolkit's font table from the build's fonts folder,
// at each size the table gives, and draws a sample sheet of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/features/mz8_ttf.h"
#include "mz8suite/mz8fonts.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"

namespace {

// Opens each row of a table of font files and sizes, measures text with the font and draws one
// labelled line with it on a shared picture, which is saved as a BMP at the end. A row pairs a
// file name with the two sizes given to LOADFONT, and its smooth flag decides whether SETFONTFLAGS
// is called before the font is measured and drawn. The rows are drawn in table order, so inserting
// one moves the lines below it down the sheet.
struct FontRow { const char* file; int x, y; bool smooth; };
// The toolkit's font table, and the game's display font.
const FontRow kTable[] = {
    {"px10.ttf", 10, 10, false},         {"px10.ttf", 12, 12, false},          {"px10.ttf", 16, 16, true},
    {"px10.ttf", 8, 10, false},          {"px10.ttf", 9, 9, false},            {"Lucida_h.ttf", 12, 12, true},
    {"SF Chaerilidae.TTF", 19, 22, true}, {"SF Chaerilidae.ttf", 13, 15, true}, {"Futured.TTF", 14, 16, true},
    {"big_noodle_titling.qtf", 18, 20, true}, {"Futured.TTF", 9, 11, true},    {"LUCIDA_1.TTF", 13, 15, true},
    {"LUCIDA_1.TTF", 12, 15, true},      {"LUCIDA_1.TTF", 17, 17, true},       {"LUCIDA_1.TTF", 9, 9, true},
    {"LUCIDA_1.TTF", 5, 9, true},        {"Lucida_1.ttf", 10, 7, true},        {"Lucida_1.ttf", 7, 7, true},
    {"Advanceb.ttf", 8, 8, true},        {"Lucida_1.ttf", 9, 9, true},         {"Lucida_1.ttf", 11, 11, true},
    {"Lucida_h.ttf", 11, 11, true},      {"Lucida_1.ttf", 18, 18, true},       {"Lucida_1.ttf", 9, 11, true},
    {"Lucida_1.ttf", 7, 9, true},        {"Lucida_1.ttf", 13, 14, true},       {"Lucida_1.ttf", 7, 10, true},
    {"Lucida_1.ttf", 7, 8, true},        {"Lucida_1.ttf", 27, 27, true},       {"Lucida_h.ttf", 17, 17, true},
    {"Lucida_1.ttf", 14, 18, true},      {"Lucida_h.ttf", 12, 17, true},       {"Lucida_1.ttf", 15, 18, true},
    {"Lucida_1.ttf", 20, 24, true},      {"Welcome Y2K.qtf", 30, 40, true}};

// Joins the build folder, "/fonts/" and the name exactly as the table spells it, then converts the
// whole host path to the form MZFILEPATH is given here.
std::string font_path(const char* file) {
  return platform::from_host_path(std::string(BRELLIES_BINARY_DIR) + "/fonts/" + file);
}

}  // namespace

// A null font ends the test at once, before the sheet is saved, while the other checks let the
// remaining rows run. The cast catches a font that loads as some class other than TFONT_TRUETYPE.
// Each line advances y by the larger of the measured height and the row's y size, plus 4: a 10x12
// row measured at 14 would take 18 pixels. With the 35 rows here y ends at 646 or more, so a
// longer table may need a sheet taller than 1100.
TEST(FontContent, EveryTableFontLoadsAsTrueTypeAtItsSizes) {
  TIMAGE sheet(640, 1100);
  sheet.CLS(sheet.RGB(235, 235, 228));
  int y = 4;
  for (const FontRow& r : kTable) {
    std::unique_ptr<TFONT> f(LOADFONT(MZFILEPATH(font_path(r.file)), r.x, r.y));
    ASSERT_NE(f, nullptr) << r.file;
    EXPECT_NE(dynamic_cast<TFONT_TRUETYPE*>(f.get()), nullptr) << r.file << " is not read as TrueType";
    if (r.smooth) f->SETFONTFLAGS(1, true);
    EXPECT_GT(f->TEXTWIDTH("Brellies 0123"), 0) << r.file << " " << r.x << "x" << r.y;
    EXPECT_GT(f->TEXTHEIGHT("Brellies"), 0) << r.file;
    std::string label = std::string(r.file) + " " + std::to_string(r.x) + "x" + std::to_string(r.y) +
                        (r.smooth ? " smooth" : "") + ": The quick brown fox 0123 BRELLIES";
    f->WRITEIMAGE(&sheet, 4, y, MZSTRING(label), sheet.RGB(20, 20, 30));
    y += std::max(f->TEXTHEIGHT("Ag"), r.y) + 4;
  }
  std::string out = platform::from_host_path(std::string(BRELLIES_BINARY_DIR) + "/fonts_sample.bmp");
  EXPECT_TRUE(SAVE_IMAGE_TO_BMP_FILE(&sheet, MZFILEPATH(out)));
}
