// The frame presented at one frame count, grabbed from the null backend as it is presented.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/null/null_controls.h"

// While it lives, keeps the frame presented when frame_count() reaches AT (the frame a
// script's "frame AT" events follow), without keeping every frame.
class FrameGrab {
 public:
  explicit FrameGrab(long long at) {
    when() = at;
    pixels_().clear();
    platform::null::set_present_observer(observe);
  }
  ~FrameGrab() { platform::null::set_present_observer(nullptr); }
  FrameGrab(const FrameGrab&) = delete;
  FrameGrab& operator=(const FrameGrab&) = delete;
  // The 640 x 480 XRGB pixels, empty until that frame has been presented.
  const std::vector<uint32_t>& pixels() const { return pixels_(); }

 private:
  static void observe() {
    if (platform::null::frame_count() != when()) return;
    int w = 0, h = 0;
    pixels_() = platform::null::last_frame(w, h);
  }
  static long long& when() {
    static long long n = 0;
    return n;
  }
  static std::vector<uint32_t>& pixels_() {
    static std::vector<uint32_t> p;
    return p;
  }
};
