// The editor's help page: closed by Esc or EXIT, a close request left for the editor, a screen
// change rebuilding the page, and the editor drawn again afterwards.
#include "brellies/editor/bedithelp.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bgraphics.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "quelso2/qupdate.h"
#include "quelso2/qwidgets.h"
#include "quelso2/quelso2.h"
#include "tests/editor/editor_fixture.h"

using namespace editortest;

namespace {

class EditHelp : public Editor {};

}  // namespace

TEST_F(EditHelp, EscAndExitCloseThePage) {
  for (const std::string& closer : {esc(3), click(3, 560, 35)}) {
    QREBOOT = 0;
    const MZINTEGER level = QINSTANCE;
    script(closer);
    SHOWEDITHELP();
    EXPECT_EQ(QINSTANCE, level);
    EXPECT_EQ(QEVENT, 0);
    EXPECT_EQ(QREBOOT, 0);
    EXPECT_EQ(SCENE, 2);
    EXPECT_EQ(platform::null::window_title(), "Brellies - Level Editor Help");
  }
}

// The instruction lines end inside the page: the band along its right edge shows only the backdrop.
TEST_F(EditHelp, InstructionLinesEndBeforeTheRightEdge) {
  build_edit_help();
  ASSERT_NE(VID, nullptr);
  int covered = 0;
  for (int y = 280; y < 445; ++y)
    for (int x = 631; x < 637; ++x)
      covered += (VIDEO123->GETPIXEL(x, y) & 0xFFFFFF) != (VID->GETPIXEL(x, y) & 0xFFFFFF);
  EXPECT_EQ(covered, 0);
}

TEST_F(EditHelp, ACloseRequestClosesThePageAndStaysForTheEditor) {
  script("frame 3\nClose\n");
  SHOWEDITHELP();
  EXPECT_EQ(QREBOOT, -2);
  QREBOOT = 0;
}

TEST_F(EditHelp, F1InTheEditorShowsThePageAndTheEditorComesBack) {
  script(key(3, 112) + esc(8) + esc(14));
  ENTEREDITMODE(1);
  EXPECT_EQ(SCENE, 3) << "the editor's screen was built again";
  EXPECT_EQ(platform::null::window_title(), "Brellies - Level Editor [fixture]");
  EXPECT_EQ(QREBOOT, 0);
}
