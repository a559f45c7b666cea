// The keyboard and mouse singletons across the program-end cleanup.
#include <gtest/gtest.h>

#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8suite.h"

TEST(UnitCleanup, KeyboardAndMouseAreMadeAnewAfterTheTerminationList) {
  TKEYBD_BUFFERED* k = KEYBOARD();
  TMOUSE* m = MOUSE();
  ASSERT_NE(k, nullptr);
  ASSERT_NE(m, nullptr);
  MZ8TERMINATION();  // frees every registered singleton
  EXPECT_EQ(LOCALKEYBD, nullptr);
  EXPECT_EQ(MOUSEINSTANCE, nullptr);
  // A later use makes fresh objects, and the units' resets free them once.
  KEYBOARD()->KEYPLACE('a');
  EXPECT_TRUE(KEYWAITING());
  EXPECT_NE(MOUSE(), nullptr);
  mz8keybd_reset();
  mz8mouse_reset();
  EXPECT_EQ(LOCALKEYBD, nullptr);
  EXPECT_EQ(MOUSEINSTANCE, nullptr);
}
