// Shared helpers of the colour tests: images in a chosen pixel format, with the
// toolkit's drawing target and channel masks set from them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "quelso2/qcolour.h"
#include "quelso2/qreset.h"
#include "quelso2/qvideo_globals.h"

struct Format {
  const char* name;
  MZINTEGER depth, roff, rbits, goff, gbits, boff, bbits;
};
inline const Format k888{"32-bit 8-8-8", 32, 16, 8, 8, 8, 0, 8};
inline const Format k565{"16-bit 5-6-5", 16, 11, 5, 5, 6, 0, 5};

// Images are made in the default image's format, as the toolkit makes them
// in the back buffer's; the first image made becomes the drawing target.
class ColourImages : public ::testing::Test {
 protected:
  void use_format(const Format& f) {
    release();
    proto_ = new TIMAGE(1, 1, TIMAGE::NoPixelMemory{});
    proto_->INITFIELDS(1, 1, f.depth);
    proto_->MYPALETTE->SETDIRECTCOLOUR(f.roff, f.rbits, f.goff, f.gbits, f.boff, f.bbits);
    DEFAULTIMAGE = proto_;
    set_channel_masks_from(proto_);
  }
  TIMAGE* image(MZINTEGER w, MZINTEGER h) {
    images_.push_back(new TIMAGE(w, h));
    return images_.back();
  }
  // Takes an image the code under test made or replaced, so that it is freed.
  void own(TIMAGE* img) { images_.push_back(img); }
  void forget(TIMAGE* img) { std::erase(images_, img); }
  uint32_t rgb(int r, int g, int b) const { return proto_->RGB(uint8_t(r), uint8_t(g), uint8_t(b)); }
  // The channels of a pixel as the masks give them.
  static std::vector<int> channels(TIMAGE* img, MZINTEGER x, MZINTEGER y) {
    uint32_t p = img->GETPIXEL(x, y);
    return {red_of(p), green_of(p), blue_of(p)};
  }
  void SetUp() override {
    quelso2_reset();
    mz8suite_reset();
    use_format(k888);
  }
  void TearDown() override {
    release();
    quelso2_reset();
    mz8suite_reset();
  }

 private:
  void release() {
    for (TIMAGE* i : images_) delete i;
    images_.clear();
    if (DEFAULTIMAGE == proto_) DEFAULTIMAGE = nullptr;
    delete proto_;
    proto_ = nullptr;
    QVIDEO123 = nullptr;
  }
  TIMAGE* proto_ = nullptr;
  std::vector<TIMAGE*> images_;
};

using Channels = std::vector<int>;
