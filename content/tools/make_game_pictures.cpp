// Builds the game's pictures under data/Brellies and the help window's sample page
// under data/Parvelle, written by the library's own BMP and JPEG writers.
// Usage: make_game_pictures <program folder> <title font>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "content/game_pictures.h"
#include "content/help_pages.h"
#include "content/lib/sheet.h"
#include "mz8suite/features/mz8_bmp.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "quelso2/myjpeg.h"

using namespace content;

// Draws the flattened canvas into a new image pixel by pixel; main calls it afresh for each
// attempt.
static std::unique_ptr<TIMAGE> to_image(const Canvas& c) {
  auto im = std::make_unique<TIMAGE>(c.w(), c.h());
  std::vector<uint8_t> rgb = c.flat_rgb();
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      // Three packed bytes per pixel, rows without padding: on a canvas 4 wide, pixel (2, 1)
      // starts at (1 * 4 + 2) * 3 = 18.
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * c.w() + x) * 3];
      im->PUTPIXEL(x, y, im->RGB(p[0], p[1], p[2]));
    }
  return im;
}

// The highest single channel, not a luminance: a lone pixel 0x10AA20 gives 170, and an image
// without pixels gives 0.
static int brightest(TIMAGE* im) {
  int m = 0;
  for (int y = 0; y < im->MYHEIGHT; ++y)
    for (int x = 0; x < im->MYWIDTH; ++x) {
      uint32_t p = im->GETPIXEL(x, y) & 0xFFFFFF;
      m = std::max({m, int(p >> 16) & 255, int(p >> 8) & 255, int(p) & 255});
    }
  return m;
}

// Multiplies the canvas's own values in place, so repeated calls compound.
static void scale(Canvas& c, double f) {
  for (int y = 0; y < c.h(); ++y)
    for (int x = 0; x < c.w(); ++x) {
      auto& p = c.at(x, y);
      p.r = static_cast<float>(p.r * f);
      p.g = static_cast<float>(p.g * f);
      p.b = static_cast<float>(p.b * f);
    }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <program folder> <title font>\n", argv[0]);
    return 2;
  }
  try {
    std::vector<Picture> all = game_pictures();
    for (auto& p : title_pictures(argv[2])) all.push_back(std::move(p));
    for (auto& p : help_pictures()) all.push_back(std::move(p));
    for (const Picture& p : all) {
      std::string host = std::string(argv[1]) + "/" + p.path;
      // The cut is made at the last '/' of the host path, but the loop below splits at '\\', the
      // separator after conversion.
      std::string folder = platform::from_host_path(host.substr(0, host.rfind('/')));
      // Create the folder chain one level at a time.
      for (size_t i = 1; i <= folder.size(); ++i)
        if (i == folder.size() || folder[i] == '\\') platform::make_dir(folder.substr(0, i));
      MZFILEPATH name(platform::from_host_path(host));
      // A copy, since the darkening below changes it and p is const.
      Canvas canvas = p.canvas;
      bool ok = false;
      // A capped picture is read back and drawn a little darker until coding
      // leaves every channel at 170 or below.
      for (int attempt = 0; attempt < 12; ++attempt) {
        // Each attempt codes from the canvas, never from the decoded file, so JPEG losses don't
        // pile up.
        auto im = to_image(canvas);
        ok = p.format == Picture::Bmp ? SAVE_IMAGE_TO_BMP_FILE(im.get(), name)
                                      : WRITE_JPEG_FILE(im.get(), name, 92);
        if (!ok || !p.capped) break;
        // The read-back uses the JPEG reader whatever p.format says, so capped is meant for JPEG
        // pictures.
        TIMAGE* back = nullptr;
        ok = READ_JPEG_FILE(back, name);
        int m = ok ? brightest(back) : 0;
        delete back;
        if (!ok || m <= 170) break;
        // Running out of attempts must count as failure. The twelfth try is drawn at 0.97^11,
        // about 0.72 of the first; if that is still above 170, main reports the picture and stops,
        // though a file was written.
        ok = false;
        scale(canvas, 0.97);
      }
      if (!ok) {
        std::fprintf(stderr, "make_game_pictures: cannot write %s\n", host.c_str());
        return 1;
      }
    }
    const std::string script = help_sample_script();
    const std::string script_path = std::string(argv[1]) + "/" + HELP_SAMPLE_SCRIPT;
    if (!write_bytes(script_path, std::vector<uint8_t>(script.begin(), script.end()))) {
      std::fprintf(stderr, "make_game_pictures: cannot write %s\n", script_path.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_game_pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
