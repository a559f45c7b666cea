// Shared set-up of the drawing tests: black images in the back buffer's 8-8-8
// format, the named colours, and grey maps of what an image holds.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "quelso2/qcolour.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

class DrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quelso2_reset();
    mz8suite_reset();
    proto_ = new TIMAGE(1, 1, TIMAGE::NoPixelMemory{});
    proto_->INITFIELDS(1, 1, 32);
    proto_->MYPALETTE->SETDIRECTCOLOUR(16, 8, 8, 8, 0, 8);
    DEFAULTIMAGE = proto_;
    set_channel_masks_from(proto_);
    QBLACK = rgb(0, 0, 0);
    QWHITE = rgb(255, 255, 255);
    QGWHITE = 255;
    runtime_error_log().clear();
    message_window_log().clear();
  }
  void TearDown() override {
    for (TIMAGE* i : images_) delete i;
    images_.clear();
    QVIDEO123 = nullptr;
    DEFAULTIMAGE = nullptr;
    delete proto_;
    quelso2_reset();
    mz8suite_reset();
  }
  TIMAGE* image(MZINTEGER w, MZINTEGER h) {
    images_.push_back(new TIMAGE(w, h));
    images_.back()->CLS(rgb(0, 0, 0));
    return images_.back();
  }
  uint32_t rgb(int r, int g, int b) const { return proto_->RGB(uint8_t(r), uint8_t(g), uint8_t(b)); }

  // The red value of every pixel, row by row.
  static std::vector<int> reds(TIMAGE* img) {
    std::vector<int> v;
    for (MZINTEGER y = 0; y < img->MYHEIGHT; ++y)
      for (MZINTEGER x = 0; x < img->MYWIDTH; ++x) v.push_back(red_of(img->GETPIXEL(x, y)));
    return v;
  }
  // The grey map an image of w x h should hold.
  static std::vector<int> expect_map(MZINTEGER w, MZINTEGER h, const std::function<int(int, int)>& at) {
    std::vector<int> v;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) v.push_back(at(x, y));
    return v;
  }
  // The pixels where two maps differ, as "(x,y) got/want" lines.
  static std::string differences(const std::vector<int>& got, const std::vector<int>& want, MZINTEGER w) {
    std::string s;
    for (size_t i = 0; i < got.size() && i < want.size(); ++i)
      if (got[i] != want[i])
        s += "(" + std::to_string(i % size_t(w)) + "," + std::to_string(i / size_t(w)) + ") " +
             std::to_string(got[i]) + "/" + std::to_string(want[i]) + "\n";
    if (got.size() != want.size()) s += "sizes differ\n";
    return s;
  }

 private:
  TIMAGE* proto_ = nullptr;
  std::vector<TIMAGE*> images_;
};
