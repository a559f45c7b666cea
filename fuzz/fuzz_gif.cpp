// Fuzz target: the GIF reader on arbitrary bytes, first and second frame.
#include <cstddef>
#include <cstdint>

#include "mz8suite/features/mz8_gif.h"
#include "mz8suite/mz8error.h"

namespace {

// Keeps no pixels, so that a large screen costs nothing; it checks that the
// reader resizes before it draws.
class SizeOnlySink : public ImageSink {
 public:
  void resize(int w, int h) override {
    if (!image_size_ok(w, h) && !(w == 1 && h == 1)) __builtin_trap();
    sized_ = true;
  }
  void write_colour(int index, uint8_t, uint8_t, uint8_t) override {
    if (!sized_ || index < 0 || index > 255) __builtin_trap();
  }
  void put_rgb(int, int, uint8_t, uint8_t, uint8_t) override {
    if (!sized_) __builtin_trap();
  }
  void set_transparent(uint8_t, uint8_t, uint8_t) override {}

 private:
  bool sized_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (int frame = 1; frame <= 2; ++frame) {
    SizeOnlySink sink;
    try {
      decode_gif(data, size, sink, frame);
    } catch (const EMZ8EXCEPTION&) {
    }
  }
  return 0;
}
