// The toolkit's 200 built-in images: pointers, arrows, marks, check boxes,
// radio buttons, drive, folder and file-kind icons. One style throughout:
// white or light faces with a near-black outline for pointers, small bevelled
// 16 x 16 icons with a soft palette. Black is transparent in the sheet.
#include "content/toolkit_images.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace content {

namespace {

// Not pure black, because zero black is transparent in the sheet and an outline in it would
// vanish.
const Rgb kInk{10, 10, 10};
const Rgb kWhite{250, 250, 250};
const Rgb kGrey{150, 150, 158};
const Rgb kFolder{236, 190, 72};
const Rgb kPaper{244, 244, 238};
const Rgb kBlue{52, 110, 210};
const Rgb kGreen{60, 170, 80};

// Returns false for characters outside the legend, such as the '.' and the space that the drawings
// use for gaps.
bool key_basic(char c, Rgb& out) {
  switch (c) {
    case '#': out = kInk; return true;
    case 'o': out = kWhite; return true;
    case 'g': out = kGrey; return true;
    case 'y': out = {250, 220, 120}; return true;
    case 'b': out = kBlue; return true;
    case 'r': out = {210, 60, 50}; return true;
    default: return false;
  }
}

// Rows may differ in length; the longest sets the width, so trailing gaps need not be typed.
// kArrow becomes 12 x 19.
SheetImage art(const std::vector<const char*>& rows) {
  int w = 0;
  for (const char* r : rows) w = std::max<int>(w, static_cast<int>(std::strlen(r)));
  SheetImage im{Canvas(w, static_cast<int>(rows.size()))};
  im.canvas.pixels(0, 0, rows, key_basic);
  return im;
}

// A binary shape filled with face and ringed with a one-pixel outline.
SheetImage outlined(int w, int h, const std::function<bool(double, double)>& in, Rgb face = kWhite,
                    Rgb edge = kInk) {
  SheetImage im{Canvas(w, h)};
  // Samples the shape at the pixel's centre. Everything beyond the canvas counts as outside, so a
  // shape that runs to the edge still gets its outline there.
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && in(x + 0.5, y + 0.5); };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (inside(x, y)) {
        bool border = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && !inside(x + dx, y + dy)) border = true;
        im.canvas.set(x, y, border ? edge : face);
      }
    }
  return im;
}

// Even-odd test: each edge crossed to the right of the point flips the answer. Comparing both ends
// with the same strict > counts a shared corner once and skips horizontal edges, which would
// otherwise divide by zero.
bool in_poly(const std::vector<std::pair<double, double>>& p, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].second > y) != (p[j].second > y) &&
        x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
      in = !in;
  return in;
}

// A double-headed arrow along the line from (x0, y0) to (x1, y1), as a shape.
std::function<bool(double, double)> double_arrow(double x0, double y0, double x1, double y1,
                                                 double shaft, double head, double head_len) {
  // Captures by value, since the returned shape is called after the arguments here are gone. The
  // two end points must differ, or the direction is a division by zero.
  return [=](double x, double y) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
    double ux = dx / len, uy = dy / len;
    double t = (x - x0) * ux + (y - y0) * uy;       // along
    double s = std::fabs(-(x - x0) * uy + (y - y0) * ux);  // across
    if (t < 0 || t > len) return false;
    // Measuring from the nearer end gives both heads from one formula. With head 4.6 and head_len
    // 4.8, the half-width is 0 at the tip and 2.3 at 2.4 in, and falls to the shaft's 1.6 past
    // 4.8.
    double from_end = std::min(t, len - t);
    if (from_end < head_len) return s <= head * (from_end / head_len);
    return s <= shaft;
  };
}

// The last three numbers are half the shaft's thickness, half the head's widest part and the
// head's length, so all the sizing pointers match whatever their direction.
SheetImage sizing(int w, int h, double x0, double y0, double x1, double y1) {
  return outlined(w, h, double_arrow(x0, y0, x1, y1, 1.6, 4.6, 4.8));
}

// The main arrow pointer: tip at (0, 0), drawn as pixel art.
const std::vector<const char*> kArrow = {
    "#",
    "##",
    "#o#",
    "#oo#",
    "#ooo#",
    "#oooo#",
    "#ooooo#",
    "#oooooo#",
    "#ooooooo#",
    "#oooooooo#",
    "#ooooooooo#",
    "#oooooo#####",
    "#ooo#oo#",
    "#oo##oo#",
    "#o#  #oo#",
    "##   #oo#",
    "#     #oo#",
    "      #oo#",
    "       ##",
};

SheetImage arrow_pointer() { return art(kArrow); }

// Only the pixels are carried over; the result's pos_x and pos_y start at 0. A hot spot in column
// x ends up in column w - 1 - x.
SheetImage mirrored(const SheetImage& src) {
  SheetImage out{Canvas(src.canvas.w(), src.canvas.h())};
  for (int y = 0; y < src.canvas.h(); ++y)
    for (int x = 0; x < src.canvas.w(); ++x) out.canvas.at(src.canvas.w() - 1 - x, y) = src.canvas.at(x, y);
  return out;
}

// The arrow with a small badge drawn at its lower right.
SheetImage arrow_with(const std::function<void(Canvas&)>& badge) {
  // The arrow takes 12 x 19 of this canvas. The badge is drawn afterwards, so it covers the
  // arrow's tail where they overlap.
  SheetImage im{Canvas(20, 20)};
  im.canvas.pixels(0, 0, kArrow, key_basic);
  badge(im.canvas);
  return im;
}

// The fingertip is in columns 4 and 5 of the top row. The flash in hand() and the shifted copy in
// toolkit_images() rely on that place.
const std::vector<const char*> kHand = {
    "    ##",
    "   #oo#",
    "   #oo#",
    "   #oo#",
    "   #oo###",
    "   #oo#oo###",
    "   #oo#oo#oo##",
    "## #oo#oo#oo#o#",
    "#o##oooooooo#o#",
    "#oo#ooooooooooo#",
    " #o#ooooooooooo#",
    " #ooooooooooooo#",
    "  #oooooooooooo#",
    "  #ooooooooooo#",
    "   #oooooooooo#",
    "   #ooooooooo#",
    "    #oooooooo#",
    "    #oooooooo#",
    "    ##########",
};

SheetImage hand(bool pressing) {
  SheetImage im = art(kHand);
  if (pressing) {
    // A small blue press flash beside the fingertip.
    im.canvas.set(0, 1, kBlue);
    // These points are all blank in kHand, on both sides of the finger, so the flash changes no
    // pixel of the hand itself.
    im.canvas.set(1, 0, kBlue);
    im.canvas.set(8, 0, kBlue);
    im.canvas.set(9, 1, kBlue);
    im.canvas.set(0, 3, kBlue);
    im.canvas.set(9, 3, kBlue);
  }
  return im;
}

// The '.' in the top and bottom rows is outside key_basic's legend and leaves a notch between the
// serifs.
SheetImage ibeam() {
  return art({
      "###.###",
      "#oo#oo#",
      "###o###",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "  #o#",
      "###o###",
      "#oo#oo#",
      "###.###",
  });
}

// The single '.' at (6, 6), the middle of the 13 x 13 drawing, is left unpainted, so the pixel
// being pointed at is not covered.
SheetImage cross_pointer() {
  return art({
      "     ###",
      "     #o#",
      "     #o#",
      "     #o#",
      "     #o#",
      "######o######",
      "#ooooo.ooooo#",
      "######o######",
      "     #o#",
      "     #o#",
      "     #o#",
      "     #o#",
      "     ###",
  });
}

SheetImage hourglass() {
  SheetImage im{Canvas(17, 29)};
  Canvas& c = im.canvas;
  c.rect(0, 0, 16, 2, kInk);
  c.rect(1, 1, 15, 1, {190, 150, 90});
  c.rect(0, 26, 16, 28, kInk);
  c.rect(1, 27, 15, 27, {190, 150, 90});
  // The glass: two bulbs meeting at the waist (8, 14).
  for (int y = 3; y <= 25; ++y) {
    // t is 0 at the waist and 1 at rows 3 and 25, so the half-width runs from 1 to 7. At 7 the
    // glass fills columns 1 to 15 and its ink sides land on 0 and 16, the canvas edges.
    double t = std::fabs(y - 14.0) / 11.0;
    int half = static_cast<int>(std::lround(1 + 6 * t));
    c.rect(8 - half - 1, y, 8 - half - 1, y, kInk);
    c.rect(8 + half + 1, y, 8 + half + 1, y, kInk);
    c.rect(8 - half, y, 8 + half, y, {235, 240, 250});
    // Sand: the top bulb's lower part and a heap at the bottom.
    if ((y >= 9 && y < 14) || y >= 21) c.rect(8 - half, y, 8 + half, y, {235, 190, 70});
  }
  // Drawn after the loop, which has already painted these rows as glass. The thread runs through
  // the waist down to row 20 and meets the heap that starts at row 21.
  c.set(8, 14, {235, 190, 70});
  c.rect(8, 15, 8, 20, {235, 190, 70});
  return im;
}

// A pencil whose tip is the bottom-left pixel.
SheetImage pencil(int size) {
  SheetImage im{Canvas(size, size)};
  Canvas& c = im.canvas;
  double s = size - 1;
  // The order matters: the dark stroke comes first and the thinner yellow one over it leaves a
  // dark rim. The pink end, the wooden cone and the ink tip then cover the ends of the shaft.
  c.line(3.5, s - 3.5, s - 2.5, 2.5, 5.2, kInk);
  c.line(3.5, s - 3.5, s - 2.5, 2.5, 3.0, {240, 200, 60});
  c.line(s - 5, 5, s - 2.5, 2.5, 3.0, {230, 120, 140});
  c.polygon({{0, s + 1}, {1, s - 5}, {6, s}}, {225, 190, 150});
  c.set(0, size - 1, kInk);
  c.set(1, size - 2, kInk);
  return im;
}

// A 16 x 16 document with a folded corner and an emblem drawn by the caller.
SheetImage document(Rgb band, const std::function<void(Canvas&)>& emblem = nullptr) {
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  // The paper polygon repeats this outline one pixel further in, which leaves an ink border around
  // the sheet.
  c.polygon({{2, 0}, {10, 0}, {14, 4}, {14, 16}, {2, 16}}, kInk);
  c.polygon({{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, kPaper);
  c.polygon({{10, 1}, {13, 4}, {10, 4}}, {200, 200, 196});
  c.rect(3, 11, 12, 14, band);
  // Last, so that an emblem may overlap the band. An empty function tests false and gives a plain
  // document.
  if (emblem) emblem(c);
  return im;
}

SheetImage folder(bool open = false, Rgb tint = kFolder) {
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  // The tab and the dark body come first; the gradient is inset by one pixel, so the darker tint
  // remains as a border. All colours derive from tint, so one argument recolours the whole folder.
  c.rect(1, 3, 6, 4, shade(tint, 0.75));
  c.rect(1, 4, 14, 13, shade(tint, 0.55));
  c.vgradient(2, 5, 13, 12, shade(tint, 1.2), tint);
  if (open) {
    // The open front flap covers the closed folder's lower part: a dark shape, then a lighter one
    // slightly inside it as its face.
    c.polygon({{3, 7}, {16, 7}, {13, 14}, {0, 14}}, shade(tint, 0.55));
    c.polygon({{4, 8}, {14.6, 8}, {12.4, 13}, {1.6, 13}}, shade(tint, 1.25));
  }
  return im;
}

SheetImage drive(Rgb light, bool disc = false) {
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  // A disc has no lamp, so light is ignored here; the caller passes an empty colour for it.
  if (disc) {
    c.disc(8, 8, 7.5, {120, 120, 130});
    c.disc(8, 8, 6.8, {215, 220, 232});
    c.ring(8, 8, 6.0, 4.0, {190, 200, 235});
    c.disc(8, 8, 1.8, kInk);
    return im;
  }
  c.bevel(0, 5, 15, 12, {170, 172, 180}, 1);
  c.rect(2, 10, 10, 10, {120, 120, 128});
  c.rect(12, 9, 13, 10, light);
  return im;
}

SheetImage removable() {
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  c.bevel(1, 1, 14, 14, {60, 70, 110}, 1);
  c.rect(4, 2, 11, 6, {200, 204, 214});
  // Repeats the body's colour, so that it looks like an opening in the light plate.
  c.rect(8, 3, 9, 5, {60, 70, 110});
  c.rect(3, 9, 12, 13, kPaper);
  return im;
}

SheetImage desktop() {
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  c.rect(0, 1, 15, 11, {70, 70, 80});
  c.vgradient(1, 2, 14, 10, {90, 150, 230}, {40, 90, 170});
  c.rect(6, 12, 9, 13, {110, 110, 118});
  c.rect(3, 14, 12, 14, {110, 110, 118});
  // The two small squares go over the screen's gradient as icons on the desktop, the second in the
  // folder colour.
  c.rect(2, 3, 3, 4, kWhite);
  c.rect(2, 6, 3, 7, kFolder);
  return im;
}

SheetImage magnifier_folder() {
  SheetImage im = folder(true);
  // The lens goes over the open folder, and the glass is painted inside the ring. The handle
  // starts at the ring's lower left.
  im.canvas.ring(10, 6, 4.2, 2.4, {60, 60, 70});
  im.canvas.disc(10, 6, 2.4, {200, 230, 250});
  im.canvas.line(6.8, 9.2, 3.5, 12.5, 2.2, {60, 60, 70});
  return im;
}

SheetImage up_folder() {
  SheetImage im = folder();
  Canvas& c = im.canvas;
  // A closed seven-point outline: the arrowhead's tip at (8, 3), its base at height 8, and a stem
  // 3 wide down to 12.
  c.polygon({{8, 3}, {12.5, 8}, {9.5, 8}, {9.5, 12}, {6.5, 12}, {6.5, 8}, {3.5, 8}}, kGreen);
  return im;
}

SheetImage new_folder() {
  SheetImage im = folder();
  Canvas& c = im.canvas;
  // Four strokes that all cross at (12, 3.5) make a sparkle over the folder's upper right corner.
  c.line(12, 0.5, 12, 6.5, 1.4, {255, 250, 170});
  c.line(9, 3.5, 15, 3.5, 1.4, {255, 250, 170});
  c.line(9.8, 1.3, 14.2, 5.7, 1.2, {255, 230, 120});
  c.line(9.8, 5.7, 14.2, 1.3, 1.2, {255, 230, 120});
  return im;
}

SheetImage program_icon() {
  // A bat and three brellies (balls) over a blue square.
  SheetImage im{Canvas(16, 16)};
  Canvas& c = im.canvas;
  c.bevel(0, 0, 15, 15, {40, 70, 160}, 1);
  c.rect(2, 2, 5, 3, {230, 80, 70});
  c.rect(6, 2, 9, 3, {80, 200, 90});
  c.rect(10, 2, 13, 3, {240, 200, 60});
  c.sphere(8, 8.5, 2.6, {200, 205, 215});
  c.bevel(3, 12, 12, 13, {220, 220, 228}, 1);
  return im;
}

SheetImage documents_icon() {
  SheetImage im = folder(false, {120, 160, 230});
  // The sheet is painted before the two grey lines, which would otherwise be hidden under it.
  im.canvas.rect(5, 7, 10, 11, kPaper);
  im.canvas.rect(6, 8, 9, 8, {150, 150, 150});
  im.canvas.rect(6, 10, 9, 10, {150, 150, 150});
  return im;
}

SheetImage fonts_folder() {
  SheetImage im = folder(false, {200, 150, 220});
  // A five-row letter A in key_basic's ink; the dots leave the folder showing through.
  im.canvas.pixels(5, 6, {"..##..", ".#..#.", ".####.", ".#..#.", ".#..#."}, key_basic);
  return im;
}

SheetImage main_location() {
  SheetImage im = folder(false, {120, 200, 140});
  im.canvas.sphere(8, 9, 2.5, {200, 205, 215});
  return im;
}

// Emblems of the file kinds.
void emblem_picture(Canvas& c, Rgb sky, Rgb hill) {
  // The picture ends at row 10, just above the band that document() paints from row 11. The hill
  // and then the disc are laid over the sky.
  c.rect(4, 4, 12, 10, sky);
  c.polygon({{4, 10.5}, {7, 6}, {9.5, 9}, {11, 7.5}, {12.9, 10.5}}, hill);
  c.disc(11, 5.5, 1.1, {255, 240, 150});
}
void emblem_letter(Canvas& c, Rgb col) {
  const std::vector<const char*> a = {"..##..", ".#..#.", ".#..#.", ".####.", ".#..#.", ".#..#."};
  // A key of its own instead of key_basic, so that the same letter can be drawn in any colour.
  c.pixels(5, 4, a, [&](char ch, Rgb& out) { if (ch == '#') { out = col; return true; } return false; });
}
void emblem_grid(Canvas& c) {
  Rgb cols[4] = {{230, 80, 70}, {80, 190, 90}, {70, 120, 230}, {240, 200, 60}};
  // Cells are 4 x 3 pixels with a one-pixel gap. The last one, i = 1 and j = 1, covers (9, 8) to
  // (12, 10) in colour 3.
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) c.rect(4 + i * 5, 4 + j * 4, 7 + i * 5, 6 + j * 4, cols[j * 2 + i]);
}
void emblem_stitches(Canvas& c, Rgb col) {
  // Four parallel slanted strokes two pixels apart; the darker line below ties their feet
  // together.
  for (int i = 0; i < 4; ++i) c.line(4 + i * 2, 9.5, 5.5 + i * 2, 4.5, 1.0, col);
  c.line(4, 10, 12.5, 10, 1.0, shade(col, 0.7));
}
void emblem_star(Canvas& c, Rgb col) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < 10; ++i) {
    // Ten corners 36 degrees apart alternate between radius 4 and 1.7, which gives five points.
    // Starting at -90 degrees puts the first one at the top, (8, 3.2), since y grows downward.
    double a = -M_PI / 2 + i * M_PI / 5, r = (i % 2) ? 1.7 : 4.0;
    p.push_back({8 + r * std::cos(a), 7.2 + r * std::sin(a)});
  }
  c.polygon(p, col);
}

SheetImage history_arrow(bool forward, bool enabled) {
  SheetImage im{Canvas(14, 14)};
  Canvas& c = im.canvas;
  Rgb fill = enabled ? Rgb{50, 150, 70} : Rgb{165, 165, 170};
  Rgb ring = enabled ? Rgb{20, 80, 30} : Rgb{120, 120, 126};
  c.disc(7, 7, 6.8, ring);
  c.disc(7, 7, 5.8, fill);
  // Drawn pointing left, for back. Forward mirrors x about the 14-wide canvas, which takes the tip
  // from 3 to 11.
  std::vector<std::pair<double, double>> head = {{3, 7}, {7.5, 2.8}, {7.5, 5.6}, {11, 5.6},
                                                 {11, 8.4}, {7.5, 8.4}, {7.5, 11.2}};
  if (forward)
    for (auto& p : head) p.first = 14 - p.first;
  c.polygon(head, kWhite);
  return im;
}

SheetImage triangle(int w, int h, char dir, Rgb col = {30, 30, 36}) {
  SheetImage im{Canvas(w, h)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool on = false;
      switch (dir) {
        // Doubled coordinates keep the centre a whole number even for an even side. For 7 x 4 and
        // 'u', row 0 lights only x = 3, and row 3 needs |2x - 6| <= 6, which is all seven. The
        // other directions swap or reverse the axes; an unknown one leaves the canvas blank.
        case 'u': on = std::abs(2 * x - (w - 1)) <= 2 * y; break;
        case 'd': on = std::abs(2 * x - (w - 1)) <= 2 * (h - 1 - y); break;
        case 'l': on = std::abs(2 * y - (h - 1)) <= 2 * x; break;
        case 'r': on = std::abs(2 * y - (h - 1)) <= 2 * (w - 1 - x); break;
      }
      if (on) im.canvas.set(x, y, col);
    }
  return im;
}

SheetImage shift_arrow(char dir) {
  SheetImage im{Canvas(14, 14)};
  Canvas& c = im.canvas;
  std::vector<std::pair<double, double>> up = {{7, 1}, {13, 7.5}, {9.5, 7.5}, {9.5, 13}, {4.5, 13},
                                               {4.5, 7.5}, {1, 7.5}};
  for (auto& p : up) {
    // Both coordinates are copied first because p is overwritten. The tip (7, 1) goes to (7, 13)
    // for 'd', (1, 7) for 'l' and (13, 7) for 'r'; 'u' keeps the points as they are.
    double x = p.first, y = p.second;
    if (dir == 'd') p = {x, 14 - y};
    if (dir == 'l') p = {y, x};
    if (dir == 'r') p = {14 - y, x};
  }
  c.polygon(up, {20, 70, 30});
  std::vector<std::pair<double, double>> inner;
  // Shrinks the turned outline about the canvas centre (7, 7), so one formula serves all four
  // directions. The tip of 'u' moves from height 1 to 2.68, and the dark shape stays visible as a
  // rim.
  for (auto [x, y] : up) inner.push_back({7 + (x - 7) * 0.72, 7 + (y - 7) * 0.72});
  c.polygon(inner, {240, 255, 240});
  return im;
}

SheetImage check_box(bool ticked) {
  SheetImage im{Canvas(13, 13)};
  Canvas& c = im.canvas;
  // Each rectangle leaves a strip of the one before. This one survives in the last column and row,
  // the dark one along the top and left, and the pale one as a line inside it, which makes the box
  // look sunken.
  c.rect(0, 0, 12, 12, {110, 110, 118});
  c.rect(0, 0, 11, 11, {60, 60, 66});
  c.rect(1, 1, 11, 11, {235, 235, 240});
  c.rect(2, 2, 11, 11, kWhite);
  if (ticked) {
    c.pixels(2, 3, {".......#", "......##", "#....###", "##..###", "#####", ".###", "..#"},
             [](char ch, Rgb& out) { if (ch == '#') { out = {20, 120, 40}; return true; } return false; });
  }
  return im;
}

SheetImage radio(bool chosen) {
  SheetImage im{Canvas(13, 13)};
  Canvas& c = im.canvas;
  // The white disc on top is smaller, so this one remains as the ring around it.
  c.disc(6.5, 6.5, 6.4, {90, 90, 98});
  c.disc(6.5, 6.5, 5.3, kWhite);
  if (chosen) c.sphere(6.5, 6.5, 3.0, {40, 100, 210});
  return im;
}

SheetImage menu_tick() {
  SheetImage im{Canvas(10, 10)};
  // The eight rows start at row 1, which leaves one blank row above and below the tick in the
  // 10-pixel canvas.
  im.canvas.pixels(0, 1, {".........#", "........##", ".......##", "#.....##", "##...##", ".##.##", "..###", "...#"},
                   [](char ch, Rgb& out) { if (ch == '#') { out = {30, 30, 36}; return true; } return false; });
  return im;
}

SheetImage menu_box() {
  SheetImage im{Canvas(10, 10)};
  im.canvas.frame(1, 1, 8, 8, {30, 30, 36});
  return im;
}

SheetImage needle_pointer() {  // tip at the bottom centre (17, 39)
  SheetImage im{Canvas(35, 40)};
  Canvas& c = im.canvas;
  // x = 17.5 is the centre of column 17, so the needle stands upright over its tip pixel. The
  // light stroke is thinner and lies inside the dark one.
  c.line(17.5, 39, 17.5, 6, 3.2, kInk);
  c.line(17.5, 38, 17.5, 6, 1.4, {220, 224, 232});
  c.ring(17.5, 5, 3.2, 1.4, kInk);
  c.line(17.5, 5, 30, 1, 1.2, {220, 60, 60});
  // Set last, so that the tip pixel is solid ink whatever the strokes left there.
  c.set(17, 39, kInk);
  return im;
}

SheetImage scissors_pointer() {  // blades meet at (23, 33)
  SheetImage im{Canvas(34, 36)};
  Canvas& c = im.canvas;
  c.ring(7, 7, 6, 3.5, {200, 50, 50});
  c.ring(7, 19, 6, 3.5, {200, 50, 50});
  // Both blades end at (23.5, 33.5), the centre of pixel (23, 33), which is then inked as the hot
  // spot.
  c.line(11, 10, 23.5, 33.5, 2.6, {90, 90, 100});
  c.line(11, 16, 23.5, 33.5, 2.2, {180, 184, 196});
  c.set(23, 33, kInk);
  return im;
}

SheetImage side_arrow(bool right) {  // tip at mid-height of the left or right edge
  SheetImage im = outlined(28, 25, [](double x, double y) {
    // The tip's height of 12.5 is the centre of row 12, the middle of 25. The shape points left;
    // the right-hand pointer is its mirror image, so both keep the same outline.
    return in_poly({{0.2, 12.5}, {12, 1}, {12, 8}, {27.8, 8}, {27.8, 17}, {12, 17}, {12, 24}}, x, y);
  });
  return right ? mirrored(im) : im;
}

SheetImage placeholder() {
  SheetImage im{Canvas(8, 8)};
  im.canvas.bevel(0, 0, 7, 7, {128, 128, 136}, 1);
  return im;
}

}  // namespace

// Images are gathered in a map under their 1-based numbers, so entries can be listed in any order
// and gaps left. The numbers are what callers depend on: image i always ends up at index i - 1 of
// the result, which keeps m[9] at out[8].
std::vector<SheetImage> toolkit_images() {
  std::map<int, SheetImage> m;
  m[1] = up_folder();
  m[2] = new_folder();
  m[3] = desktop();
  m[4] = removable();
  m[5] = magnifier_folder();
  m[6] = drive({80, 220, 90});
  m[7] = drive({}, true);
  m[8] = ibeam();
  m[9] = arrow_pointer();
  m[11] = cross_pointer();
  m[13] = arrow_with([](Canvas& c) {  // copy: arrow with a plus
    // Ink plate, white face, then the two green bars of the plus; each covers part of the one
    // before.
    c.rect(12, 12, 19, 19, kInk);
    c.rect(13, 13, 18, 18, kWhite);
    c.rect(15, 14, 16, 17, kGreen);
    c.rect(14, 15, 17, 16, kGreen);
  });
  m[14] = pencil(21);
  m[16] = hand(false);
  m[17] = hand(true);
  m[19] = hourglass();
  m[20] = arrow_with([](Canvas& c) {  // help: arrow with a question mark
    // The larger ink disc shows as a rim around the blue one, and the white mark goes on last. The
    // empty string in it is the gap above the question mark's dot.
    c.disc(15.5, 15.5, 4.4, kInk);
    c.disc(15.5, 15.5, 3.5, kBlue);
    c.pixels(14, 13, {"##", "..#", ".#", "", ".#"}, [](char ch, Rgb& o) { if (ch == '#') { o = kWhite; return true; } return false; });
  });
  m[44] = fonts_folder();
  m[45] = main_location();
  // The four sizing pointers differ only in their axis: falling diagonal, vertical, rising
  // diagonal, horizontal.
  m[46] = sizing(15, 15, 1, 1, 14, 14);
  m[47] = sizing(9, 19, 4.5, 0.2, 4.5, 18.8);
  m[48] = sizing(15, 15, 14, 1, 1, 14);
  m[49] = sizing(19, 9, 0.2, 4.5, 18.8, 4.5);
  {
    auto a = double_arrow(9.5, 0.2, 9.5, 18.8, 1.6, 4.6, 4.8);
    auto b = double_arrow(0.2, 9.5, 18.8, 9.5, 1.6, 4.6, 4.8);
    // The two arrows are joined into one shape before outlining. Outlined separately, the second
    // would draw its ink edges across the middle of the first.
    m[50] = outlined(19, 19, [=](double x, double y) { return a(x, y) || b(x, y); });
  }
  m[51] = triangle(4, 7, 'l');
  m[52] = triangle(4, 7, 'r');
  m[53] = triangle(7, 4, 'u');
  m[54] = triangle(7, 4, 'd');
  m[55] = shift_arrow('u');
  m[56] = shift_arrow('d');
  m[57] = shift_arrow('l');
  m[58] = shift_arrow('r');
  m[59] = menu_tick();
  m[60] = menu_box();
  m[79] = check_box(true);
  m[80] = check_box(false);
  m[81] = radio(true);
  m[82] = radio(false);
  m[109] = program_icon();
  m[129] = documents_icon();
  m[139] = document({150, 90, 200}, [](Canvas& c) { emblem_stitches(c, {150, 90, 200}); });
  m[140] = document({40, 130, 200}, [](Canvas& c) { emblem_picture(c, {120, 190, 240}, {60, 160, 80}); });
  m[141] = document({230, 120, 40}, [](Canvas& c) { emblem_picture(c, {250, 200, 140}, {200, 90, 50}); });
  m[142] = document({170, 60, 170}, [](Canvas& c) { emblem_picture(c, {220, 170, 230}, {120, 60, 150}); });
  m[143] = document({30, 150, 150}, [](Canvas& c) { emblem_picture(c, {150, 220, 220}, {40, 120, 110}); });
  m[144] = document({140, 140, 150});
  m[145] = document({140, 140, 150});
  m[146] = document({60, 60, 70}, [](Canvas& c) { emblem_letter(c, {40, 40, 50}); });
  m[147] = document({90, 120, 60}, [](Canvas& c) { emblem_letter(c, {80, 120, 40}); });
  m[148] = document({200, 60, 60}, [](Canvas& c) { emblem_stitches(c, {200, 60, 60}); });
  m[149] = document({60, 120, 220}, emblem_grid);
  m[150] = folder();
  m[151] = document({140, 140, 150});
  m[152] = document({150, 150, 160});
  m[153] = document({40, 160, 90}, [](Canvas& c) { emblem_star(c, {40, 160, 90}); });
  m[154] = history_arrow(false, true);
  m[155] = history_arrow(true, true);
  m[156] = history_arrow(false, false);
  m[157] = history_arrow(true, false);
  m[160] = mirrored(arrow_pointer());
  // Only the canvas is replaced; the rest of the entry stays as assigned above.
  m[160].canvas = [] {  // widen to 18 so the tip sits at column 17
    Canvas c(18, 19);
    SheetImage a = mirrored(arrow_pointer());
    // The arrow is 12 wide, so it is pasted at column 6, and its mirrored tip moves from column 11
    // to 17.
    c.paste(a.canvas, 18 - a.canvas.w(), 0);
    return c;
  }();
  m[161] = hand(false);
  m[161].canvas = [] {  // the hand moved so the fingertip is at (2, 0)
    Canvas c(16, 19);
    // Moves the fingertip's two pixels from columns 4 and 5 to 2 and 3.
    c.paste(hand(false).canvas, -2, 0);
    return c;
  }();
  m[162] = needle_pointer();
  m[163] = scissors_pointer();
  m[164] = side_arrow(false);
  m[165] = side_arrow(true);
  // Small marks for list rows (drawn 5 pixels high): coloured dots.
  for (int i = 169; i <= 200; ++i) {
    SheetImage im{Canvas(5, 5)};
    // 32 hues, 11.25 degrees apart: image 169 has hue 0 and image 200 has 348.75, so the circle
    // does not close on a repeated colour.
    im.canvas.disc(2.5, 2.5, 2.4, hsv((i - 169) * 360.0 / 32, 0.7, 0.9));
    m[i] = im;
  }

  std::vector<SheetImage> out;
  // Numbers without a drawing, such as 10 or 12, get the placeholder, so later images keep their
  // index and the list is always 200 long.
  for (int i = 1; i <= 200; ++i) out.push_back(m.count(i) ? m[i] : placeholder());
  return out;
}

}  // namespace content
