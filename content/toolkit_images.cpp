// The toolkit's 200 built-in images.
#include "content/toolkit_images.h"

namespace content {

// Neutral placeholder for indices nothing names: a small grey tile.
static SheetImage placeholder() {
  SheetImage im{Canvas(8, 8)};
  im.canvas.bevel(0, 0, 7, 7, {128, 128, 136}, 1);
  return im;
}

std::vector<SheetImage> toolkit_images() {
  std::vector<SheetImage> out;
  for (int i = 1; i <= 200; ++i) out.push_back(placeholder());
  return out;
}

}  // namespace content
