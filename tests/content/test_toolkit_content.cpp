// Checks the generated toolkit content in the build's data tree.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "content/lib/sheet.h"
#include "mz8suite/features/mz8_wave.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "quelso2/qreset.h"
#include "quelso2/qsprites.h"
#include "quelso2/qvideo_globals.h"

namespace {

// A file that cannot be opened comes back as an empty vector, not as an error, so callers must
// check the size or the decode result.
std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool opaque(const content::DecodedImage& d, int x, int y) {
  // Coordinates outside the image count as not drawn, which lets the hot spot test probe one pixel
  // past an edge.
  if (x < 0 || y < 0 || x >= d.w || y >= d.h) return false;
  // Rows are stored top to bottom at three bytes a pixel: in an image 10 wide, (2, 1) starts at
  // byte (1 * 10 + 2) * 3 = 36.
  const uint8_t* p = &d.rgb[(static_cast<size_t>(y) * d.w + x) * 3];
  // Pure black counts as empty; one nonzero channel is enough to count as drawn.
  return p[0] || p[1] || p[2];
}

}  // namespace

TEST(ToolkitSheet, LoadsThroughTheToolkitAs200DrawnImages) {
  // The toolkit's own loader reads the sheet, on an open screen, from the build's program folder.
  ASSERT_TRUE(platform::init());
  platform::null::reset();
  const MZSTRING saved = MAINDIR;
  // The trailing backslash is part of the value, because paths are appended to MAINDIR directly.
  MAINDIR = MZSTRING(platform::from_host_path(BRELLIES_BINARY_DIR) + "\\");
  RESX = 640;
  RESY = 480;
  BPP = 32;
  ASSERT_EQ(OPENGRAPHICS(640, 480, 32, VIDEO_GAME_WINDOWED), MZ_OK);
  ASSERT_EQ(LOADIMAGES(), 0);
  EXPECT_TRUE(runtime_error_log().empty());
  ASSERT_EQ(QIMAGEN, 200);
  // The toolkit's images are numbered from 1, so QIMAGEN itself is a valid index.
  for (int i = 1; i <= QIMAGEN; ++i) {
    ASSERT_NE(QIMAGE[i], nullptr) << "image " << i;
    EXPECT_EQ((QIMAGE[i]->MYIMAGEFLAGS & IMAGE_TRANSPARENT) != 0, qimage_transparent(i)) << "image " << i;
  }
  quelso2_reset();
  mz8suite_reset();
  MAINDIR = saved;
}

TEST(ToolkitSheet, PointerHotSpotsLieOnTheirTips) {
  // Image index and hot spot (the negated displacement the pointer routine uses).
  struct Case { int index, hx, hy; };
  const Case cases[] = {{9, 0, 0},   {8, 4, 7},   {16, 4, 0},   {17, 4, 0},  {13, 0, 0},   {14, 0, 20},
                        {20, 0, 0},  {11, 6, 6},  {46, 7, 7},   {47, 4, 9},  {48, 7, 7},   {49, 9, 4},
                        {50, 9, 9},  {19, 8, 14}, {160, 17, 0}, {161, 2, 0}, {162, 17, 39}, {163, 23, 33},
                        {164, 0, 12}, {165, 27, 12}};
  std::vector<content::DecodedImage> ims;
  ASSERT_TRUE(content::decode_sheet(slurp(BRELLIES_BINARY_DIR "/data/quelso.qsp"), ims));
  for (const Case& c : cases) {
    // The table uses the toolkit's numbering from 1, the decoded sheet counts from 0: image 9 is
    // ims[8].
    const auto& d = ims[c.index - 1];
    EXPECT_TRUE(c.hx < d.w && c.hy < d.h) << "hot spot outside image " << c.index;
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) near = near || opaque(d, c.hx + dx, c.hy + dy);
    // The cross and the I-beam have a hollow centre by design: their hot spot is ringed.
    EXPECT_TRUE(near) << "no pointer pixel at the hot spot of image " << c.index;
  }
}

TEST(ToolkitClick, IsAShortSoftUnclippedWave) {
  std::vector<uint8_t> w = slurp(BRELLIES_BINARY_DIR "/data/sounds/bing.wav");
  // Guards the fixed header offsets below and keeps the unsigned size - 44 from wrapping when the
  // file is missing or cut short.
  ASSERT_GT(w.size(), 48u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(w.begin() + 12, w.begin() + 16), "fmt ");
  EXPECT_EQ(std::string(w.begin() + 36, w.begin() + 40), "data");
  int32_t cursor = 0;
  TWAVEINFOBLOCK info = wave_decode_bytes(w.data(), w.size(), cursor);  // the library's WAV reader
  EXPECT_EQ(info.FORMAT.WBITSPERSAMPLE, 16);
  // The expected length is four bytes less than what follows the 44-byte header; the peak loop
  // below reads those four bytes too.
  EXPECT_EQ(info.DATALENGTH, static_cast<int32_t>(w.size()) - 48);
  size_t n = (w.size() - 44) / 2, peak = 0;
  for (size_t i = 0; i < n; ++i) {
    // Samples are low byte first, and the cast restores the sign: bytes 0x00 0xFF give 0xFF00,
    // which is -256 and a peak of 256.
    int16_t s = static_cast<int16_t>(w[44 + 2 * i] | (w[45 + 2 * i] << 8));
    peak = std::max<size_t>(peak, static_cast<size_t>(std::abs(s)));
  }
  // Integer arithmetic puts the accepted peak between 3277 and 19659, so a silent file fails as
  // well as a loud one.
  EXPECT_LT(peak, 32767u * 6 / 10);  // soft: well below full scale
  EXPECT_GT(peak, 32767u / 10);
  EXPECT_LT(n, 44100u / 5);  // shorter than 0.2 s
}
