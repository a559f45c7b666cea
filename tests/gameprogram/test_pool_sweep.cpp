// Object-pool queries and the level-cleared sweep.
#include <cmath>

#include "brellies/play/bclearbang.h"
#include "brellies/core/bgameglobals.h"
#include "brellies/objects/bobjects.h"
#include "brellies/playstate/bplaystate.h"
#include "brellies/objects/bpoolqueries.h"
#include "brellies/program/bprogram.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "quelso2/qcolour.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "tests/gameprogram/program_fixture.h"

using namespace gameprogram;

namespace {

class Pool : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    clear_objects();
  }
  // Fills three pool arrays by hand and leaves BITTYPE as clear_objects() left it. The half in
  // BITZ is a fraction on top of the kind, so kind 85 is stored as 85.5.
  static void put(MZINTEGER slot, MZINTEGER kind, double y) {
    BITX[slot] = 100;
    BITY[slot] = y;
    BITZ[slot] = kind + 0.5;
  }
};

// Gives each sweep test its own 640 x 480 VIDEO123 to draw on. QBLACK is taken from that same
// image, so raw GETPIXEL results can be compared with it.
class Sweep : public GameProgram {
 protected:
  void SetUp() override {
    GameProgram::SetUp();
    make_program_timers();
    sync_clock();
    VIDEO123 = new TIMAGE(640, 480);
    set_channel_masks_from(VIDEO123);
    QBLACK = VIDEO123->RGB(0, 0, 0);
  }
  void TearDown() override {
    delete VIDEO123;
    // Cleared so that the base TearDown and later tests find no pointer to the deleted image.
    VIDEO123 = nullptr;
    GameProgram::TearDown();
  }
};

}  // namespace

TEST_F(Pool, QueriesByKindAndPlace) {
  EXPECT_TRUE(NOPICKUPSORENEMIESLEFT());
  EXPECT_EQ(SHIPCOUNT(), 0);
  EXPECT_EQ(SHIPCOUNTBELOWTOP(), 0);
  MAKENOPICKUPSORENEMIESLEFT();
  struct Case {
    MZINTEGER kind;
    double y;
    bool holds_the_end;
    MZINTEGER ships, below_top;
    bool freed;
  };
  // The heights bracket the limits: 430 is outside the below-top count and 429.9 inside, -5
  // outside and 0 inside. Kinds 123, 190 and 73 must survive the clearing call.
  const Case cases[] = {
      {85, 479.9, true, 0, 0, true},    {94, 480.0, false, 0, 0, true},  {97, 600, false, 0, 0, true},
      {90, 100, false, 0, 0, true},     {139, -5, true, 1, 0, true},     {152, 0, true, 1, 1, true},
      {57, 430, true, 1, 0, true},      {121, 429.9, true, 1, 1, true},  {123, 100, false, 0, 0, false},
      {190, 100, false, 0, 0, false},   {161, 500, false, 1, 0, true},   {73, 100, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    clear_objects();
    put(1999, c.kind, c.y);
    EXPECT_EQ(!NOPICKUPSORENEMIESLEFT(), c.holds_the_end) << c.kind << " at " << c.y;
    EXPECT_EQ(SHIPCOUNT(), c.ships) << c.kind;
    EXPECT_EQ(SHIPCOUNTBELOWTOP(), c.below_top) << c.kind << " at " << c.y;
    MAKENOPICKUPSORENEMIESLEFT();
    EXPECT_EQ(!bit_live(1999), c.freed) << c.kind;
  }
  clear_objects();
  put(0, 57, 10);
  put(2000, 141, 20);
  put(5, 57, 10);
  BITX[5] = -99.5;  // not live
  // Three ships were put in, but slot 5 is no longer live, which leaves slots 0 and 2000.
  EXPECT_EQ(SHIPCOUNT(), 2);
}

TEST_F(Sweep, TheBandClimbsAndEndsAboveTheGrid) {
  start_clearbang();
  EXPECT_EQ(LEVELMODE, -1);
  CLEARBANG();  // hardly any time gone: just below the bottom edge
  EXPECT_LT(CB, 15.0);
  EXPECT_EQ(IY, 14);
  advance(0.5);
  CLEARBANG();
  // CB falls by one row a second: 15 - 0.5 = 14.5, which still truncates to row 14.
  EXPECT_NEAR(CB, 14.5, 0.01);
  EXPECT_EQ(IY, 14);
  EXPECT_EQ(IX, 16);  // the whole row
  EXPECT_EQ(FLAMEMODE, 0);
  // Seven lines from black to the band's colour, the top one at 20 CB.
  const MZINTEGER top = MZINTEGER(std::trunc(CB * 20.0));
  EXPECT_EQ(VIDEO123->GETPIXEL(300, top), QBLACK);
  EXPECT_EQ(VIDEO123->GETPIXEL(300, top + 6) & 0xFFFFFF, CCOL & 0xFFFFFF);
  EXPECT_EQ(VIDEO123->GETPIXEL(300, top + 7), QBLACK);
  FLAMEMODE = 1;  // heat stays as it was
  CB = 0.5;
  // CB was set by hand, so the timer starts again to make the next step exactly 1.2 seconds.
  CBT->RESTART();
  advance(1.2);
  CLEARBANG();  // CB -0.7: row 0 still
  EXPECT_EQ(IY, 0);
  EXPECT_EQ(LEVELMODE, -1);
  EXPECT_EQ(FLAMEMODE, 1);
  // The clock has not moved since the last call, so the same 1.2 seconds come off again: -0.7 -
  // 1.2 = -1.9.
  CLEARBANG();  // -1.9: done, nothing drawn
  EXPECT_EQ(LEVELMODE, -2);
}
