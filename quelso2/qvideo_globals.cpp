// Toolkit globals of the drawing target and its pixel format, and the hooks
// through which toolkit routines reach the error and message windows.
#include "quelso2/qvideo_globals.h"

#include <bit>

#include "quelso2/qreset.h"

// Holds the drawing target, the channel masks and shifts that split pixels into red, green and
// blue, the clip settings, and two replaceable hooks. Toolkit code calls QRUNTIMEERROR and
// QMESSAGEWND5, which forward to whatever function the hook pointers hold. At start these are
// recorders that append to the two logs, so a report made before a real window is plugged in can
// still be read there.
TIMAGE* QVIDEO123 = nullptr;

uint32_t RMASK = 0xFF0000, GMASK = 0x00FF00, BMASK = 0x0000FF;
MZINTEGER RCSHIFT = 16, GCSHIFT = 8, BCSHIFT = 0;

MZBOOLEAN PIXELCLIP = true;
MZBOOLEAN PIXELCLIP2 = false;
MZINTEGER PIXELCLIP2X = 0, PIXELCLIP2Y = 0, PIXELCLIP2X2 = 0, PIXELCLIP2Y2 = 0;

namespace {

std::vector<std::string> g_runtime_errors;
std::vector<std::string> g_message_windows;

void record_runtime_error(const MZSTRING& TEXT) { g_runtime_errors.push_back(TEXT.str()); }

MZINTEGER record_message_window(MZINTEGER, MZINTEGER, const MZSTRING& WS, const MZSTRING& WS1,
                                const MZSTRING& WS2, const MZSTRING& WS3, const MZSTRING& WS4) {
  g_message_windows.push_back(WS.str() + WS1.str() + WS2.str() + WS3.str() + WS4.str());
  return MESSAGE_CLOSED;
}

// Bit position and width of a contiguous channel mask (0, 0 for no mask).
void mask_shape(uint32_t mask, int& position, int& width) {
  if (mask == 0) {
    position = width = 0;
    return;
  }
  position = std::countr_zero(mask);
  width = std::popcount(mask);
}

}  // namespace

QRuntimeErrorProc QRUNTIMEERRORP = record_runtime_error;
QMessageWnd5Proc QMESSAGEWND5P = record_message_window;

namespace {
// Stands below the variables it names because a unit's dynamic initialisation runs in order of
// declaration: the logs and hooks already hold their starting values here.
const UnitState video_globals_state(quelso2_units(), QVIDEO123, RMASK, GMASK, BMASK, RCSHIFT, GCSHIFT,
                                    BCSHIFT, PIXELCLIP, PIXELCLIP2, PIXELCLIP2X, PIXELCLIP2Y,
                                    PIXELCLIP2X2, PIXELCLIP2Y2, QRUNTIMEERRORP, QMESSAGEWND5P,
                                    g_runtime_errors, g_message_windows);
}  // namespace

void QRUNTIMEERROR(const MZSTRING& TEXT) {
  if (QRUNTIMEERRORP) QRUNTIMEERRORP(TEXT);
}

MZINTEGER QMESSAGEWND5(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS, const MZSTRING& WS1,
                       const MZSTRING& WS2, const MZSTRING& WS3, const MZSTRING& WS4) {
  return QMESSAGEWND5P ? QMESSAGEWND5P(WX, WY, WS, WS1, WS2, WS3, WS4) : MESSAGE_CLOSED;
}

std::vector<std::string>& runtime_error_log() { return g_runtime_errors; }
std::vector<std::string>& message_window_log() { return g_message_windows; }

// Masks lose their top byte first. For 5-6-5, red 0xF800 has position 11 and width 5, so RCSHIFT =
// 11 - 3 = 8; green 0x07E0 gives 5 - 2 = 3; blue 0x001F gives a left shift of 8 - 5 = 3. Blue's
// position is not used, so its mask has to start at bit 0.
void set_channel_masks(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask) {
  RMASK = red_mask & 0xFFFFFF;
  GMASK = green_mask & 0xFFFFFF;
  BMASK = blue_mask & 0xFFFFFF;
  int pos, width;
  mask_shape(RMASK, pos, width);
  RCSHIFT = pos - (8 - width);
  mask_shape(GMASK, pos, width);
  GCSHIFT = pos - (8 - width);
  mask_shape(BMASK, pos, width);
  BCSHIFT = 8 - width;
}
