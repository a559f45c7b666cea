// Toolkit globals of the drawing target and its pixel format, and the hooks
// through which toolkit routines reach the error and message windows.
#pragma once

#include <string>
#include <vector>

#include "mz8suite/mz8types.h"

class TIMAGE;

// The toolkit's current drawing target, normally the back buffer VIDEO123.
extern TIMAGE* QVIDEO123;

// Channel masks and shifts of the back buffer's format (set by the toolkit's
// start-up): red = (p & RMASK) >> RCSHIFT, green = (p & GMASK) >> GCSHIFT,
// blue = (p & BMASK) << BCSHIFT, each 0..255. The defaults describe 8-8-8.
extern uint32_t RMASK, GMASK, BMASK;
extern MZINTEGER RCSHIFT, GCSHIFT, BCSHIFT;

// Once-only report of a pixel drawn outside the clip rectangle.
extern MZBOOLEAN PIXELCLIP;
// While set, XPIXEL skips every pixel outside this inclusive rectangle.
extern MZBOOLEAN PIXELCLIP2;
extern MZINTEGER PIXELCLIP2X, PIXELCLIP2Y, PIXELCLIP2X2, PIXELCLIP2Y2;

// Sets the masks and shifts from raw channel masks of a pixel format.
void set_channel_masks(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask);

inline MZINTEGER red_of(uint32_t p) { return MZINTEGER((p & RMASK) >> RCSHIFT); }
inline MZINTEGER green_of(uint32_t p) { return MZINTEGER((p & GMASK) >> GCSHIFT); }
inline MZINTEGER blue_of(uint32_t p) { return MZINTEGER(((p & BMASK) << BCSHIFT) & 0xFF); }

// The runtime-error window: reports a programming error and returns. It calls
// QRUNTIMEERRORP, into which the toolkit's window is plugged once it exists;
// until then the report is only recorded (runtime_error_log).
void QRUNTIMEERROR(const MZSTRING& TEXT);
using QRuntimeErrorProc = void (*)(const MZSTRING& TEXT);
extern QRuntimeErrorProc QRUNTIMEERRORP;

// A message window's answer when it was closed without a button.
constexpr MZINTEGER MESSAGE_CLOSED = 999;
// The message window with five markup texts; returns the button pressed,
// counted from 1, or MESSAGE_CLOSED. It calls QMESSAGEWND5P; until the
// toolkit's window is plugged in there, the texts are recorded and the answer
// is MESSAGE_CLOSED.
MZINTEGER QMESSAGEWND5(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS, const MZSTRING& WS1,
                       const MZSTRING& WS2, const MZSTRING& WS3, const MZSTRING& WS4);
using QMessageWnd5Proc = MZINTEGER (*)(MZINTEGER WX, MZINTEGER WY, const MZSTRING& WS,
                                       const MZSTRING& WS1, const MZSTRING& WS2,
                                       const MZSTRING& WS3, const MZSTRING& WS4);
extern QMessageWnd5Proc QMESSAGEWND5P;

// What the default hooks recorded: runtime errors, and each message window's
// five texts joined.
std::vector<std::string>& runtime_error_log();
std::vector<std::string>& message_window_log();
