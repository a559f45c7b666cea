// The font list over scripted enumerations and over the system's own fonts, and the rows of the
// current fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/afile.h"
#include "quelso2/qfontlist.h"
#include "quelso2/qreset.h"
#include "quelso2/qstrlist.h"
#include "quelso2/qvideo_globals.h"
#include "tests/support/null_backend.h"

namespace {

struct Face { const char* face; const char* script; MZINTEGER type; };
// Global because the enumeration callback takes no arguments: a test fills it before handing
// scripted to build_font_names.
std::vector<Face> g_faces;

// Stands in for the system's enumeration by feeding every record to the toolkit's own callback; a
// non-zero result is what tells a Windows font enumeration to go on to the next face.
void scripted() {
  for (const Face& f : g_faces) {
    LOGFONT lf;
    std::strncpy(lf.LFFACENAME, f.face, sizeof lf.LFFACENAME - 1);
    lf.LFWEIGHT = MZINTEGER(f.face[0]);  // tells the records apart
    EXPECT_EQ(MYENUMFONTFAMEXPROC(lf, f.script, f.type), 1);
  }
}

class FontList : public NullBackendTest {
 protected:
  void SetUp() override {
    NullBackendTest::SetUp();
    quelso2_reset();
    mz8suite_reset();
    // A non-zero handle is enough for build_font_names to go ahead; with 0 it logs an error and
    // lists nothing.
    WINSHELLHANDLE = 1;
    runtime_error_log().clear();
  }
  void TearDown() override {
    quelso2_reset();
    mz8suite_reset();
    NullBackendTest::TearDown();
  }
  static std::vector<std::string> names() {
    std::vector<std::string> out;
    for (MZINTEGER i = 1; i <= FONTN; ++i) out.push_back(font_entry_name(TTSTRLIST->GETSTR(i)).str());
    return out;
  }
  // An entry carries its icon code in the third byte from its end. The cast to uint8_t keeps codes
  // above 127 from turning negative.
  static int icon(MZINTEGER i) {
    const MZSTRING e = TTSTRLIST->GETSTR(i);
    return uint8_t(e[e.size() - 3]);
  }
};

TEST_F(FontList, FacesAndScriptsBecomeSortedEntriesWithTheirIconsAndRecords) {
  // Eight records give five entries. The order ignores case: "alpha" comes before "Mono", although
  // by byte value 'a' (97) follows 'M' (77).
  g_faces = {
      {"Zeta", "Western", TRUETYPE_FONTTYPE}, {"Zeta", "Greek", TRUETYPE_FONTTYPE},
      {"Zeta", "Mac", TRUETYPE_FONTTYPE},     {"Mono", "Western", RASTER_FONTTYPE},
      {"Mono", "Greek", RASTER_FONTTYPE},     {"alpha", "Mac", TRUETYPE_FONTTYPE},
      {"alpha", "Western", TRUETYPE_FONTTYPE}, {"Plotter", "Western", DEVICE_FONTTYPE},
  };
  build_font_names(scripted);
  // The repeated TrueType face and the "Mac" script are skipped; a single entry loses its
  // script; the raster face keeps one entry per script.
  const std::vector<std::string> want = {"alpha", "Mono (Greek)", "Mono (Western)", "Plotter", "Zeta"};
  EXPECT_EQ(names(), want);
  const int icons[] = {FONTICON_TRUETYPE, FONTICON_RASTER, FONTICON_RASTER, FONTICON_DEVICE, FONTICON_TRUETYPE};
  for (MZINTEGER i = 1; i <= FONTN; ++i) {
    EXPECT_EQ(icon(i), icons[i - 1]) << i;
    // Each entry's number finds its own record however the names sorted.
    const LOGFONT lf = TTLOGFONTLIST->GETVAL(font_entry_number(TTSTRLIST->GETSTR(i)));
    // The record holds the bare face, "Mono", while the entry may read "Mono (Greek)", so only the
    // first four letters are compared there.
    EXPECT_EQ(std::string(lf.LFFACENAME), want[size_t(i - 1)].substr(0, std::strlen(lf.LFFACENAME))) << i;
  }
  EXPECT_EQ(AGET(1), "") << "the name trees are emptied for their other users";
}

TEST_F(FontList, TheRowsOfTheCurrentFontsAndOfADesign) {
  g_faces = {{"Bravo", "Western", TRUETYPE_FONTTYPE}, {"Alpha", "Western", TRUETYPE_FONTTYPE},
             {"Charlie", "Western", TRUETYPE_FONTTYPE}};
  // The names must be set before the build, which looks up their rows. Rows count from 0, unlike
  // GETSTR: sorted as Alpha, Bravo, Charlie, the last is row 2.
  TTLOGFONTNAME = "Charlie";
  TTANNOTATELOGFONTNAME = "Bravo";
  build_font_names(scripted);
  EXPECT_EQ(TTFONTAT, 2);
  EXPECT_EQ(TTANNOTATEFONTAT, 1);
  TDESIGN design;
  design.TTPALETTELOGFONTNAME = "Alpha";
  design.TTHEADERLOGFONTNAME = "Nowhere";
  // With three fonts listed no row can be 7, so a 7 afterwards proves that the field was left
  // alone.
  design.TTHEADERFONTAT = 7;
  SETFONTDROPDOWNLOCATION(&design);
  EXPECT_EQ(design.TTPALETTEFONTAT, 0);
  EXPECT_EQ(design.TTHEADERFONTAT, 7) << "a name not found keeps its row";
  SETFONTDROPDOWNLOCATION(nullptr);  // nil is allowed
}

TEST_F(FontList, NoProgramWindowIsReportedAndLeavesTheListsEmpty) {
  WINSHELLHANDLE = 0;
  g_faces = {{"Alpha", "Western", TRUETYPE_FONTTYPE}};
  build_font_names(scripted);
  EXPECT_EQ(FONTN, 0);
  ASSERT_EQ(runtime_error_log().size(), 1u);
  EXPECT_EQ(runtime_error_log()[0], "function: getFontNames/ngetWindowDC = pointer(0)");
}

TEST_F(FontList, TheSystemsFamiliesComeSortedWithTheSystemFontAmongThem) {
  // The result depends on the fonts installed, so only the order and one family, DejaVu Sans, are
  // checked.
  GETFONTNAMES();
  const std::vector<std::string> got = names();
  ASSERT_FALSE(got.empty());
  bool dejavu = false;
  for (size_t i = 0; i < got.size(); ++i) {
    if (got[i] == "DejaVu Sans") dejavu = true;
    if (i > 0) {
      // Asked backwards: a name that belongs to the left of the one before it is out of order.
      EXPECT_FALSE(name_goes_left(MZSTRING(got[i]), MZSTRING(got[i - 1]))) << got[i - 1] << " / " << got[i];
    }
  }
  EXPECT_TRUE(dejavu);
}

}  // namespace
