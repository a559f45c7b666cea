// The level editor: painting and clearing by layer, hidden layers, the hide key, shifts, invalid
// values, the Back question with the bytes it saves, close requests and held keys.
#include <algorithm>

#include "brellies/editor/beditcmds.h"
#include "brellies/editor/beditor.h"
#include "brellies/play/bgraphics.h"
#include "brellies/files/blevelfile.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/files/bsprites.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8win32.h"
#include "tests/editor/editor_fixture.h"

using namespace editortest;

namespace {

class LevelEditor : public Editor {};

// The pixels of cell (X, Y) of the static editor image equal SPRITE pasted at the cell's corner
// (where the sprite is opaque).
bool cell_shows(int x, int y, TIMAGE* sprite) {
  if (!sprite) return false;
  int opaque = 0;
  for (int j = 0; j < std::min(sprite->MYHEIGHT, MZINTEGER(20)); ++j)
    for (int i = 0; i < std::min(sprite->MYWIDTH, MZINTEGER(40)); ++i) {
      const TCOLOUR p = sprite->GETPIXEL(i, j);
      if ((sprite->MYIMAGEFLAGS & IMAGE_TRANSPARENT) && p == sprite->TRANSPARENT) continue;
      if (VIDEO123_2->GETPIXEL(40 * x + i, 20 * y + j) != p) return false;
      ++opaque;
    }
  return opaque > 0;
}

}  // namespace

TEST_F(LevelEditor, PaintsAndClearsTheLayersThatAreSelected) {
  // Pickups and ships joined to obstacles; a left click paints all three, a right one clears.
  script(click(3, 50, 440) +  // Edit Alien Ships
         click(6, 60, 400) +             // Edit Pickups
         click(10, 45, 25) +             // cell (1, 1) left
         click(14, 85, 45, 2) +          // cell (2, 2) right: its blocks go
         esc(18));
  responder_.answer(1);  // Save
  for (int x = 0; x < 16; ++x) SPOT[x][2] = 1001 + x % 12;
  SPOT2[2][2] = 90;
  write_grid("data/Brellies/levels/fixture.qlev");
  ENTEREDITMODE(1);
  const std::string b = file_bytes("data/Brellies/levels/fixture.qlev");
  EXPECT_EQ(stored(b, 1, 1, 0), 16);
  EXPECT_EQ(stored(b, 1, 1, 1), 85);
  EXPECT_EQ(stored(b, 1, 1, 2), 0);
  EXPECT_EQ(stored(b, 1, 1, 3), 141);
  EXPECT_EQ(stored(b, 2, 2, 0), 0) << "the right button clears";
  EXPECT_EQ(stored(b, 2, 2, 1), 0);
  EXPECT_EQ(stored(b, 3, 2, 0), 1001 + 3) << "the rest of the row is kept";
  EXPECT_EQ(asked("/hQuit/nSave changes to fixture/b"), 1);
}

TEST_F(LevelEditor, BothButtonsTogetherChangeNothingAndNoLayerOnlyTells) {
  script(click(3, 100, 360) +  // Edit Obstacles off: no layer selected
         "frame 6\nMouseMove x=45 y=25\nMouseDown x=45 y=25 button=1 buttons=1\nframe 7\nMouseUp x=45 y=25 "
         "button=1\n" +
         esc(10));
  responder_.answer(1);  // OK to the No Edit Mode message
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hNo Edit Mode Selected"), 1);
  EXPECT_EQ(asked("/hQuit"), 0) << "nothing changed, so Back leaves at once";
  EXPECT_EQ(SPOT[1][1], 0);

  EDITOBSTACLES = 1;
  QMB = 3;  // both buttons
  QMX = 45;
  QMY = 25;
  QKEY = 255;
  UPDATEBOOL = false;
  edit_cell();
  EXPECT_EQ(SPOT[1][1], 0);
  EXPECT_FALSE(UPDATEBOOL);
}

TEST_F(LevelEditor, AHiddenLayerIsOfferedNotEdited) {
  HIDELAYER[1] = true;
  script(click(3, 45, 25) + click(50, 45, 25) + esc(100));
  responder_.answer(2);  // Cancel: still hidden, cell untouched
  responder_.answer(1);  // Show Obstacles: shown, cell untouched
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hEdit Obstacles/nThe obstacles layer is currently hidden."), 2);
  EXPECT_FALSE(HIDELAYER[1]);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 0);
  EXPECT_EQ(asked("/hQuit"), 0) << "showing a layer is no change to the level";
}

TEST_F(LevelEditor, TheHideKeyFlipsAPickupOnlyWhereThereIsOne) {
  SPOT2[4][4] = 87;
  write_grid("data/Brellies/levels/fixture.qlev");
  script(move(3, 165, 85) + key(4, 'H', 'h') + move(7, 205, 85) + key(8, 'H', 'h') + esc(12));
  responder_.answer(1);  // Save
  ENTEREDITMODE(1);
  const std::string b = file_bytes("data/Brellies/levels/fixture.qlev");
  EXPECT_EQ(stored(b, 4, 4, 1), 87);
  EXPECT_EQ(stored(b, 4, 4, 2), 1) << "hidden";
  EXPECT_EQ(stored(b, 5, 4, 2), 0) << "no pickup, nothing to hide";
}

TEST_F(LevelEditor, HideMarksAPickupAndPaintingOverItShowsItAgain) {
  SPOT2[4][4] = 87;
  EDITPICKUPS = 1;
  EDITOBSTACLES = 0;
  BLOCK2 = 90;
  SCENE = 3;
  LOADGRAPHICS();
  build_editor_screen();
  QMX = 165;
  QMY = 85;
  QMB = 0;
  QKEY = 'h';
  edit_cell();
  EXPECT_EQ(SPOT3[4][4], 1);
  EXPECT_TRUE(UPDATEBOOL);
  QKEY = 'H';
  edit_cell();
  EXPECT_EQ(SPOT3[4][4], 0);
  QKEY = 'h';
  QMX = 205;  // cell (5, 4): no pickup
  edit_cell();
  EXPECT_EQ(SPOT3[5][4], 0);
  QMX = 165;
  edit_cell();
  QKEY = 255;
  QMB = 1;
  edit_cell();
  EXPECT_EQ(SPOT2[4][4], 90);
  EXPECT_EQ(SPOT3[4][4], 0) << "a painted pickup is visible";
  // Below the grid the mouse never reaches a cell.
  QMY = 300;
  SPOT[4][15] = 0;
  EDITOBSTACLES = 1;
  edit_cell();
  EXPECT_EQ(SPOT[4][15], 0);
}

TEST_F(LevelEditor, ShiftsMoveEveryLayerAndEmptyTheEdgeTheyUncover) {
  struct Case {
    MZINTEGER event, from_x, from_y, to_x, to_y, empty_x, empty_y;
  };
  const Case cases[] = {{10, 1, 5, 0, 5, 15, 5}, {11, 0, 5, 1, 5, 0, 5}, {12, 3, 1, 3, 0, 3, 14}, {13, 3, 0, 3, 1, 3, 0}};
  for (const Case& c : cases) {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 15; ++y) {
        SPOT[x][y] = 1000 + x * 15 + y;
        SPOT2[x][y] = 85;
        SPOT3[x][y] = 1;
        SPOT4[x][y] = 139;
      }
    const MZINTEGER moved = SPOT[c.from_x][c.from_y];
    UPDATEBOOL = false;
    QREBOOT = 0;
    shift_grid(c.event);
    EXPECT_EQ(SPOT[c.to_x][c.to_y], moved) << c.event;
    EXPECT_EQ(SPOT[c.empty_x][c.empty_y], 0) << c.event;
    EXPECT_EQ(SPOT2[c.empty_x][c.empty_y], 0) << c.event;
    EXPECT_EQ(SPOT3[c.empty_x][c.empty_y], 0) << c.event;
    EXPECT_EQ(SPOT4[c.empty_x][c.empty_y], 0) << c.event;
    EXPECT_EQ(SPOT4[c.to_x][c.to_y], 139) << c.event;
    EXPECT_TRUE(UPDATEBOOL);
    EXPECT_EQ(QREBOOT, -1) << "the screen is rebuilt through the redraw request";
  }
  // Twice left on a full grid: the first two columns are lost, the last two empty.
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 15; ++y) SPOT[x][y] = 1001 + x % 12;
  QREBOOT = 0;
  shift_grid(10);
  QREBOOT = 0;
  shift_grid(10);
  EXPECT_EQ(SPOT[0][7], 1003);
  EXPECT_EQ(SPOT[14][7], 0);
  EXPECT_EQ(SPOT[15][7], 0);
  for (int y = 0; y < 15; ++y) SPOT[-1][y] = SPOT[16][y] = 0;
}

TEST_F(LevelEditor, AShiftButtonShiftsTheLevelOnScreen) {
  script(click(3, 510, 350) + esc(8));  // shift left
  responder_.answer(2);                  // Don't Save
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hQuit"), 1);
  EXPECT_EQ(SPOT[0][2], 1002) << "the fixture's row moved one cell left";
  EXPECT_EQ(SPOT[15][2], 0);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 0, 2, 0), 1001) << "Don't Save writes nothing";
}

TEST_F(LevelEditor, InvalidValuesShowTheMarkAndAreSavedUnchanged) {
  SPOT[0][0] = 99;      // no obstacle kind
  SPOT2[1][0] = 5000;   // past the sprite table
  SPOT4[2][0] = -7;     // below it
  SPOT2[3][0] = 1500;   // an empty slot
  SPOT[4][0] = 1005;    // a valid one beside them
  write_grid("data/Brellies/levels/fixture.qlev");
  for (int x = 0; x < 5; ++x) SPOT[x][0] = SPOT2[x][0] = SPOT4[x][0] = 0;
  ASSERT_EQ(SPRITEP[1500], nullptr);
  script(click(3, 45, 125) + esc(6));  // one change elsewhere, then Save
  responder_.answer(1);
  ENTEREDITMODE(1);
  ASSERT_NE(SPRITEP[135], nullptr);
  for (int x : {0, 1, 3}) EXPECT_TRUE(cell_shows(x, 0, SPRITEP[135])) << x;
  EXPECT_TRUE(cell_shows(4, 0, SPRITEP[1005]));
  const std::string b = file_bytes("data/Brellies/levels/fixture.qlev");
  EXPECT_EQ(stored(b, 0, 0, 0), 99);
  EXPECT_EQ(stored(b, 1, 0, 1), 5000);
  EXPECT_EQ(stored(b, 2, 0, 3), -7);
  EXPECT_EQ(stored(b, 3, 0, 1), 1500);
  EXPECT_EQ(stored(b, 1, 6, 0), 16);
}

TEST_F(LevelEditor, BackAsksOnlyWhenChangedAndCancelStays) {
  // Unchanged: leaves at once.
  script(esc(3));
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hQuit"), 0);
  // Changed: Cancel keeps the editor and the changed state; the next Back asks again.
  script(click(3, 45, 25) + esc(6) + esc(10));
  responder_.answer(3);
  responder_.answer(999);
  responder_.answer(2);
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hQuit"), 3);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 0);
}

TEST_F(LevelEditor, ACloseWithUnsavedWorkAsksAndIsConsumed) {
  script(click(3, 45, 25) + "frame 6\nClose\n");
  responder_.answer(1);  // Save
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hQuit"), 1);
  EXPECT_EQ(QREBOOT, 0) << "the close became the Back question";
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 16);
  // Nothing unsaved: the editor leaves and the request stays for the screens below.
  script("frame 3\nClose\n");
  ENTEREDITMODE(1);
  EXPECT_EQ(QREBOOT, -2);
  QREBOOT = 0;
}

TEST_F(LevelEditor, AHeldCtrlSAsksOnce) {
  script(click(3, 45, 25) + ctrl(6, 'S', 10) + esc(25));
  responder_.answer(1);  // Save
  ENTEREDITMODE(1);
  EXPECT_EQ(asked("/hSave/nConfirm save changes to fixture"), 1);
  EXPECT_EQ(asked("/hQuit"), 0) << "saved, so Back leaves without asking";
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/fixture.qlev"), 1, 1, 0), 16);
}

TEST_F(LevelEditor, EntryResetsKindsAndFlagsAndACopyStartsChanged) {
  // Each box's kind other than the one entry chooses (a pickup and a ship of their palettes).
  BLOCK = 30;
  BLOCK2 = KIND_SAFETY;
  BLOCK3 = KIND_SHIP;
  EDITSHIPS = 1;
  HIDELAYER[4] = true;
  UPDATEBOOL2 = true;  // a copy: loaded from the source, saved to the new name
  MAPPATH2 = MAPPATH;
  MAPFILENAME2 = "fixture.qlev";
  MAPFILENAME = "copy.qlev";
  script(esc(3));
  responder_.answer(1);
  ENTEREDITMODE(1);
  EXPECT_EQ(BLOCK, TILE_GLOSS_BLOCK);
  EXPECT_EQ(BLOCK2, KIND_POINTS);
  EXPECT_EQ(BLOCK3, KIND_HUNTER);
  EXPECT_EQ(EDITSHIPS, 0);
  EXPECT_TRUE(HIDELAYER[4]) << "hidden layers stay hidden across runs";
  EXPECT_FALSE(UPDATEBOOL2);
  EXPECT_EQ(asked("/hQuit/nSave changes to copy"), 1);
  EXPECT_EQ(stored(file_bytes("data/Brellies/levels/copy.qlev"), 5, 2, 0), 1006);
}
