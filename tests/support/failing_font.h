// A font of 8 x 16 cells that throws when asked to draw: for the code
// around a text that must come back to its state when the drawing fails.
#pragma once

#include <stdexcept>

#include "mz8suite/mz8fonts.h"

class FailingFont : public TFONT {
 public:
  FailingFont() : TFONT(8, 16) {}
  void WRITEIMAGE(TIMAGE*, MZINTEGER, MZINTEGER, const MZSTRING&, TCOLOUR) override { fail(); }
  void WRITETEXTURE(TIMAGE*, MZINTEGER, MZINTEGER, const MZSTRING&, TIMAGE*, MZINTEGER, MZINTEGER) override {
    fail();
  }

 private:
  [[noreturn]] static void fail() { throw std::runtime_error("the font failed to draw"); }
};
