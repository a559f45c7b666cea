// One-frame overlays over the back buffer (mirror guides, XOR bars, an XOR rectangle, two
// selection frames) and the pulsing marker colours.
#include "quelso2/qoverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "mz8suite/mz8timer.h"
#include "mz8suite/mzround.h"
#include "quelso2/qbevel.h"
#include "quelso2/qreset.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"

// Draws temporary guides and frames onto VIDEO123 and takes them off again, so that the image
// underneath survives. draw_overlays goes through the slots that are on and notes each step in
// g_drawn; remove_overlays undoes those steps backwards, and overlays_off then clears the slots.
// The order matters, because a later overlay may have saved or XORed pixels that an earlier one
// had already changed. INCMARKERCOLOR moves the colour levels separately, and the drawing reads
// the device colours derived from them.
MZINTEGER HMIRRORX1 = OVERLAY_OFF, HMIRRORY1 = 0, HMIRRORX2 = 0, HMIRRORY2 = 0;
MZINTEGER VMIRRORX1 = OVERLAY_OFF, VMIRRORY1 = 0, VMIRRORX2 = 0, VMIRRORY2 = 0;
MZINTEGER AMIRRORX1 = OVERLAY_OFF, AMIRRORY1 = 0, AMIRRORX2 = 0, AMIRRORY2 = 0;
MZINTEGER BMIRRORX1 = OVERLAY_OFF, BMIRRORY1 = 0, BMIRRORX2 = 0, BMIRRORY2 = 0;
MZINTEGER XRECTX1 = OVERLAY_OFF, XRECTY1 = 0, XRECTX2 = 0, XRECTY2 = 0;
MZINTEGER XORRECTX1 = FRAME_OFF, XORRECTY1 = 0, XORRECTX2 = 0, XORRECTY2 = 0;
MZINTEGER XORRECT2X1 = FRAME_OFF, XORRECT2Y1 = 0, XORRECT2X2 = 0, XORRECT2Y2 = 0;
MZINTEGER N = 0;
MZINTEGER VIEWX = 0, VIEWY = 0, VIEWW = 0, VIEWH = 0;

// Levels stay fractional so that steps smaller than one still add up over many frames; the
// integers below are rounded copies. A direction of 1 rises and other values fall.
double MARKERCOLOR2R = 180, MARKERCOLORRR = 0, MARKERCOLORGR = 170, MARKERCOLORBR = 170;
MZINTEGER MARKERCOLOR2D = -1, MARKERCOLORRD = 1, MARKERCOLORGD = 1, MARKERCOLORBD = -1;
MZINTEGER MARKERCOLOR2 = 0, MARKERCOLORR = 0, MARKERCOLORG = 0, MARKERCOLORB = 0;
TCOLOUR MARKERCOLOR2RGB = 0, MARKERCOLORRGB = 0, MARKERCOLORRGB2 = 0, MARKERCOLORRGB3 = 0;
TTIMER* MARKERCOLORTIMER = nullptr;

namespace {

// ------------------------------------------------------------ saved pixels

// Pixels of one rectangle of the back buffer, clipped to the image, put back on removal.
struct SavedArea {
  // Null when the rectangle lay wholly outside the image. The entry in g_drawn holds the only
  // lasting pointer, and discard_saved deletes it.
  TIMAGE* image = nullptr;
  MZINTEGER x = 0, y = 0;
};

// What the present drew this frame, in drawing order; removed in the reverse order so that
// overlapping overlays come off exactly.
enum class Kind { Restore, XorBar, XorRect };
// XOR entries need only their corners and colour, since the same XOR a second time restores the
// pixels. Overlays that also overwrite pixels need a Restore entry with a copy.
struct Drawn {
  Kind kind;
  SavedArea area;                        // Restore
  MZINTEGER x1, y1, x2, y2;              // XorBar, XorRect
  TCOLOUR col;
};
std::vector<Drawn> g_drawn;

// Both corners are included, hence the + 1 in the sizes: x from -5 to 10 is clipped to 0 to 10 and
// saved 11 pixels wide. The clipped corner is kept as the place to paste back.
SavedArea save_area(TIMAGE* img, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  SavedArea a;
  x1 = std::max<MZINTEGER>(x1, 0);
  y1 = std::max<MZINTEGER>(y1, 0);
  x2 = std::min<MZINTEGER>(x2, img->MYWIDTH - 1);
  y2 = std::min<MZINTEGER>(y2, img->MYHEIGHT - 1);
  if (x1 > x2 || y1 > y2) return a;
  a.image = new TIMAGE(x2 - x1 + 1, y2 - y1 + 1);
  img->PASTE_REGION(a.image, x1, y1, x2, y2, 0, 0);
  a.x = x1;
  a.y = y1;
  return a;
}

void remember_area(TIMAGE* img, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2) {
  g_drawn.push_back(Drawn{Kind::Restore, save_area(img, x1, y1, x2, y2), 0, 0, 0, 0, 0});
}

// The colour is recorded with the bar because removal must XOR with exactly the value used here,
// even if the marker colours have moved on by then.
void xor_bar(TIMAGE* img, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2, TCOLOUR col) {
  img->XORBAR(x1, y1, x2, y2, col);
  g_drawn.push_back(Drawn{Kind::XorBar, {}, x1, y1, x2, y2, col});
}

MZINTEGER red_of_marker() { return red_of(MARKERCOLORRGB); }

// Dashes repeat every 25.5 pixels: with r = 0, positions 13 to 25 are lit and 26 starts a gap (260
// % 255 = 5). Raising r by 10 shifts the pattern one pixel, so dashes travel as the red level
// changes. The 64-bit product cannot overflow, and a negative sum gives no dash.
bool dash_at(MZINTEGER v, MZINTEGER r) { return (10 * int64_t(v) + r) % 255 > 128; }

// ------------------------------------------------------------ the slots

void draw_mirror(TIMAGE* img, MZINTEGER x1, MZINTEGER y1, MZINTEGER x2, MZINTEGER y2, bool horizontal) {
  remember_area(img, x1, y1, x2, y2);
  img->XORBAR(x1, y1, x2, y2, MARKERCOLORRGB2);
  const MZINTEGER r = red_of_marker();
  if (horizontal) {
    for (MZINTEGER x = x1; x <= x2; ++x)
      if (dash_at(x, r)) img->PUTPIXEL(x, y1, QWHITE);
  } else {
    for (MZINTEGER y = y1; y <= y2; ++y)
      if (dash_at(y, r)) img->PUTPIXEL(x2, y, QWHITE);
  }
}

void draw_frame(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2) {
  // Negative corners are valid for a frame partly off the image, so only FRAME_OFF and below count
  // as off. An empty or inverted frame draws nothing.
  if (!(X1 < X2 && Y1 < Y2 && X1 > FRAME_OFF)) return;
  TIMAGE* img = VIDEO123;
  // Half the handle size is the thickness added around the frame. The handles begin at h + 1
  // outside it, because XORing a pixel twice with one colour would erase it. With N = 8 and h = 4,
  // the rectangles reach X1 - 4 and the left handles cover X1 - 7 to X1 - 5.
  const MZINTEGER h = N / 2;
  const MZINTEGER mx = (X1 + X2) / 2, my = (Y1 + Y2) / 2;
  auto bar = [&](MZINTEGER a, MZINTEGER b, MZINTEGER c, MZINTEGER d) { img->XORBAR(a, b, c, d, MARKERCOLORRGB3); };
  for (MZINTEGER i = 0; i <= h; ++i) RECTANGLEXOR(X1 - i, Y1 - i, X2 + i, Y2 + i, MARKERCOLORRGB3);
  // Eight handles: an L at each corner and a bar at the middle of each side.
  bar(X1 - N + 1, Y1 - N + 1, X1 - h - 1, Y1 + N);
  bar(X1 - h, Y1 - N + 1, X1 + N, Y1 - h - 1);
  bar(X2 - N, Y1 - N + 1, X2 + N - 1, Y1 - h - 1);
  bar(X2 + h + 1, Y1 - h, X2 + N - 1, Y1 + N);
  bar(X1 - N + 1, Y2 - N, X1 - h - 1, Y2 + N - 1);
  bar(X1 - h, Y2 + h + 1, X1 + N, Y2 + N - 1);
  bar(X2 - N, Y2 + h + 1, X2 + N - 1, Y2 + N - 1);
  bar(X2 + h + 1, Y2 - N, X2 + N - 1, Y2 + h);
  bar(mx - N, Y1 - N + 1, mx + N, Y1 - h - 1);
  bar(mx - N, Y2 + h + 1, mx + N, Y2 + N - 1);
  bar(X1 - N + 1, my - N, X1 - h - 1, my + N);
  bar(X2 + h + 1, my - N, X2 + N - 1, my + N);
  const MZINTEGER r = red_of_marker();
  // The red dashes overwrite the frame's own edge, so the frame can only be removed from the bands
  // that frame_slot saved.
  for (MZINTEGER x = X1; x <= X2; ++x)
    if (dash_at(x, r)) {
      img->PUTPIXEL(x, Y1, QRED);
      img->PUTPIXEL(x, Y2, QRED);
    }
  for (MZINTEGER y = Y1; y <= Y2; ++y)
    if (dash_at(y, r)) {
      img->PUTPIXEL(X1, y, QRED);
      img->PUTPIXEL(X2, y, QRED);
    }
}

// Saves the four bands around a frame, then draws it clipped to the widened view rectangle.
void frame_slot(MZINTEGER X1, MZINTEGER Y1, MZINTEGER X2, MZINTEGER Y2, void (*draw)()) {
  if (X1 <= FRAME_OFF) return;
  TIMAGE* img = VIDEO123;
  // N must be set before the bands are computed and before draw runs, as both use it; a back
  // buffer 1280 wide gives 8.
  N = img->MYWIDTH / 160;
  // Chosen so that X1 - N + w equals X2 + N - 1, the outer edge of the right handles: corners 100
  // and 200 with N = 8 give w = 115 and an end at 207.
  const MZINTEGER w = 2 * N + X2 - X1 - 1;
  remember_area(img, X1 - N + 1, Y1 - N + 1, X1 - N + w, Y1);                // top
  remember_area(img, X1 - N + 1, Y2, X1 - N + w, Y2 + N - 1);                // bottom
  remember_area(img, X1 - N + 1, Y1 + 1, X1, Y2 - 1);                        // left
  remember_area(img, X2, Y1 + 1, X2 + N - 1, Y2 - 1);                        // right
  // The view is widened by N so that handles of a frame touching its edge are not cut off.
  const ClipScope view(img, VIEWX - N, VIEWY - N, VIEWX + VIEWW + N - 1, VIEWY + VIEWH + N - 1);
  draw();
}

// Frees the copies without pasting them back; XOR entries hold a null image, which delete ignores.
void discard_saved() {
  for (Drawn& d : g_drawn) delete d.area.image;
  g_drawn.clear();
}

// ------------------------------------------------------------ marker colours

struct MarkerState {
  double grey, red, green, blue;
  MZINTEGER grey_d, red_d, green_d, blue_d;
};
// Starts with the same values as the live levels, so a restore before any store returns to the
// starting colours.
MarkerState g_saved_markers{180, 0, 170, 170, -1, 1, 1, -1};

// Reflects the overshoot at a limit instead of stopping there: 250 rising by 10 with a high of 255
// reaches 260, becomes 250 and turns downwards. This holds the range only while a step is smaller
// than the distance between the limits.
void bounce(double& level, MZINTEGER& dir, double s, double low, double high) {
  level += dir == 1 ? s : -s;
  if (level < low) {
    dir = 1;
    level = low + (low - level);
  }
  if (level > high) {
    dir = -1;
    level = high - (level - high);
  }
}


// Clamped before narrowing, because 256 would otherwise wrap to 0.
uint8_t channel(MZINTEGER v) { return uint8_t(std::clamp<MZINTEGER>(v, 0, 255)); }

void marker_colours_from_levels() {
  MARKERCOLOR2 = round_to_int(MARKERCOLOR2R);
  MARKERCOLORR = round_to_int(MARKERCOLORRR);
  MARKERCOLORG = round_to_int(MARKERCOLORGR);
  MARKERCOLORB = round_to_int(MARKERCOLORBR);
  // Device colours are made by the back buffer, so without one only the rounded values change. The
  // three marker colours below rotate the same channels, which keeps them different from each
  // other unless the levels coincide.
  if (!VIDEO123) return;
  const uint8_t v = channel(MARKERCOLOR2), r = channel(MARKERCOLORR), g = channel(MARKERCOLORG),
                b = channel(MARKERCOLORB);
  MARKERCOLOR2RGB = VIDEO123->RGB(v, v, v);
  MARKERCOLORRGB = VIDEO123->RGB(r, g, b);
  MARKERCOLORRGB2 = VIDEO123->RGB(g, b, r);
  MARKERCOLORRGB3 = VIDEO123->RGB(b, r, g);
}

void free_overlay_state() {
  discard_saved();
  MZFREECLASS(MARKERCOLORTIMER);
}
const UnitReset overlay_teardown(quelso2_units(), free_overlay_state);
const UnitState overlay_slots(quelso2_units(), HMIRRORX1, HMIRRORY1, HMIRRORX2, HMIRRORY2, VMIRRORX1, VMIRRORY1,
                              VMIRRORX2, VMIRRORY2, AMIRRORX1, AMIRRORY1, AMIRRORX2, AMIRRORY2, BMIRRORX1,
                              BMIRRORY1, BMIRRORX2, BMIRRORY2, XRECTX1, XRECTY1, XRECTX2, XRECTY2, XORRECTX1,
                              XORRECTY1, XORRECTX2, XORRECTY2, XORRECT2X1, XORRECT2Y1, XORRECT2X2, XORRECT2Y2, N,
                              VIEWX, VIEWY, VIEWW, VIEWH);
const UnitState marker_state(quelso2_units(), MARKERCOLOR2R, MARKERCOLORRR, MARKERCOLORGR, MARKERCOLORBR,
                             MARKERCOLOR2D, MARKERCOLORRD, MARKERCOLORGD, MARKERCOLORBD, MARKERCOLOR2, MARKERCOLORR,
                             MARKERCOLORG, MARKERCOLORB, MARKERCOLOR2RGB, MARKERCOLORRGB, MARKERCOLORRGB2,
                             MARKERCOLORRGB3, MARKERCOLORTIMER, g_saved_markers);

}  // namespace

void DRAWXORRECT() { draw_frame(XORRECTX1, XORRECTY1, XORRECTX2, XORRECTY2); }
void DRAWXORRECT2() { draw_frame(XORRECT2X1, XORRECT2Y1, XORRECT2X2, XORRECT2Y2); }

void draw_overlays() {
  // Entries left from an earlier frame hold outdated pixels and must not be pasted into this one.
  discard_saved();
  TIMAGE* img = VIDEO123;
  if (HMIRRORX1 >= 0) draw_mirror(img, HMIRRORX1, HMIRRORY1, HMIRRORX2, HMIRRORY2, true);
  if (VMIRRORX1 >= 0) draw_mirror(img, VMIRRORX1, VMIRRORY1, VMIRRORX2, VMIRRORY2, false);
  if (AMIRRORX1 >= 0) xor_bar(img, AMIRRORX1, AMIRRORY1, AMIRRORX2, AMIRRORY2, MARKERCOLORRGB2);
  if (BMIRRORX1 >= 0) xor_bar(img, BMIRRORX1, BMIRRORY1, BMIRRORX2, BMIRRORY2, MARKERCOLORRGB2);
  if (XRECTX1 >= 0) {
    RECTANGLEXOR(XRECTX1, XRECTY1, XRECTX2, XRECTY2, MARKERCOLORRGB2);
    g_drawn.push_back(Drawn{Kind::XorRect, {}, XRECTX1, XRECTY1, XRECTX2, XRECTY2, MARKERCOLORRGB2});
  }
  frame_slot(XORRECTX1, XORRECTY1, XORRECTX2, XORRECTY2, DRAWXORRECT);
  // This frame's saved bands may already contain the first frame's pixels, so it has to be removed
  // first.
  frame_slot(XORRECT2X1, XORRECT2Y1, XORRECT2X2, XORRECT2Y2, DRAWXORRECT2);
}

void remove_overlays() {
  TIMAGE* img = VIDEO123;
  for (auto it = g_drawn.rbegin(); it != g_drawn.rend(); ++it) {
    // Each step is guarded by itself, so one failure neither stops the remaining overlays from
    // being removed nor skips the freeing of the copies.
    try {
      switch (it->kind) {
        case Kind::Restore:
          if (it->area.image) it->area.image->PASTE(img, it->area.x, it->area.y);
          break;
        case Kind::XorBar: img->XORBAR(it->x1, it->y1, it->x2, it->y2, it->col); break;
        case Kind::XorRect: RECTANGLEXOR(it->x1, it->y1, it->x2, it->y2, it->col); break;
      }
    } catch (...) {
    }
  }
  discard_saved();
}

// Drops saved pixels without restoring them, so it belongs after remove_overlays. Setting the
// first coordinate is enough to switch a slot off.
void overlays_off() {
  discard_saved();
  HMIRRORX1 = VMIRRORX1 = AMIRRORX1 = BMIRRORX1 = XRECTX1 = OVERLAY_OFF;
  XORRECTX1 = XORRECT2X1 = FRAME_OFF;
}

void INCMARKERCOLOR(MZINTEGER MUL) {
  if (!MARKERCOLORTIMER) return;
  // The cap limits a jump after a long pause: with MUL = 1 a level moves at most 85 * 75 / 255 =
  // 25 in one call.
  double dt = std::min(double(MARKERCOLORTIMER->GETELAPSED()), 75.0 / 255.0);
  MARKERCOLORTIMER->RESTART();
  if (dt < 0) return;
  const double s = 85.0 * MUL * dt;
  bounce(MARKERCOLOR2R, MARKERCOLOR2D, s, 170, 255);
  bounce(MARKERCOLORRR, MARKERCOLORRD, s, 0, 255);
  bounce(MARKERCOLORGR, MARKERCOLORGD, s, 0, 255);
  bounce(MARKERCOLORBR, MARKERCOLORBD, s, 0, 255);
  marker_colours_from_levels();
}

void STOREMARKERCOLOR() {
  g_saved_markers = MarkerState{MARKERCOLOR2R, MARKERCOLORRR, MARKERCOLORGR, MARKERCOLORBR,
                                MARKERCOLOR2D, MARKERCOLORRD, MARKERCOLORGD, MARKERCOLORBD};
}

void RESTOREMARKERCOLOR() {
  const MarkerState& m = g_saved_markers;
  MARKERCOLOR2R = m.grey;
  MARKERCOLORRR = m.red;
  MARKERCOLORGR = m.green;
  MARKERCOLORBR = m.blue;
  MARKERCOLOR2D = m.grey_d;
  MARKERCOLORRD = m.red_d;
  MARKERCOLORGD = m.green_d;
  MARKERCOLORBD = m.blue_d;
  // Only levels and directions are stored, so the rounded and device colours are worked out again
  // here.
  marker_colours_from_levels();
}

