// The game's sprite sheet: every tile, ball, paddle, pickup, ship, shot and
// effect at the slot of its kind. Blocks are 40 x 20 cells; sprites that the
// game recolours by hue (the gloss and pillow blocks, the debris sets 0 and 1, the dust set 0) are
// drawn saturated.
#include "content/game_content.h"

#include "brellies/core/bkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"
#include "content/lib/noise.h"
#include "content/ship_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Near-black rather than pure black; the traffic light's lamp rims, the lock's keyhole and the
// ducks' eyes share it.
const Rgb kInk{10, 10, 10};
const Rgb kWhite{250, 250, 250};
const Rgb kRecoloured{255, 60, 40};  // drawn saturated: the game recolours it by hue

// A glossy bevelled block filling a 40 x 20 cell.
Canvas block(Rgb base, int style = 0) {
  // Style selects only the decoration of the face: 0 gloss, 1 pillow, 2 brick, 3 glass. A value
  // outside these leaves the plain bevelled body, which is drawn the same way for each style.
  Canvas c(40, 20);
  // The dark fill survives only as the outermost ring of pixels, since the gradient starts one
  // pixel in. That ring is the outline that separates neighbouring blocks.
  c.rect(0, 0, 39, 19, shade(base, 0.35));
  c.vgradient(1, 1, 38, 18, shade(base, 1.25), shade(base, 0.7));
  // Bevel: light top and left, dark bottom and right.
  c.rect(1, 1, 38, 1, shade(base, 1.6));
  // The four bevel strips overlap at the corners, so their order decides who owns them: the left
  // strip takes the top left corner from the top strip, and the right strip, drawn last, takes
  // both right corners.
  c.rect(1, 1, 1, 18, shade(base, 1.4));
  c.rect(1, 18, 38, 18, shade(base, 0.5));
  c.rect(38, 1, 38, 18, shade(base, 0.55));
  // The band fades downwards: opacity is 0.28 at row 2 and 0.28 - 0.035 * 5 = 0.105 at row 7.
  if (style == 0) {
    // Gloss band over the upper half.
    for (int y = 2; y <= 7; ++y)
      for (int x = 3; x <= 36; ++x) c.blend(x, y, kWhite, 0.28 - 0.035 * (y - 2));
  } else if (style == 1) {
    // Pillow: a rounded inner face with a soft highlight.
    c.shape(3, 3, 37, 17, [](double x, double y) {
      // Rounded rectangle test: dx and dy are how far the point lies outside a core of x 7..33, y
      // 7..13, and anything within 4 of that core belongs to the face. The result spans x 3..37
      // and y 3..17, exactly the box passed to shape, so a change to one needs a change to the
      // other.
      double dx = std::max(0.0, std::fabs(x - 20) - 13), dy = std::max(0.0, std::fabs(y - 10) - 3);
      return dx * dx + dy * dy <= 16;
    }, [&](double, double y) { return mix(shade(base, 1.35), shade(base, 0.85), (y - 3) / 14); });
    c.disc(12, 6.5, 2.2, shade(base, 1.8));
  } else if (style == 2) {
    // Brick courses.
    Rgb mortar = shade(base, 0.5);
    // One joint in the upper course at x 20 and two in the lower at 10 and 30, so the vertical
    // joints are staggered as in a real wall.
    c.rect(2, 9, 37, 9, mortar);
    c.rect(20, 2, 20, 8, mortar);
    c.rect(10, 10, 10, 17, mortar);
    c.rect(30, 10, 30, 17, mortar);
  } else if (style == 3) {
    // Glass: diagonal glints.
    c.line(8, 16, 16, 3, 1.4, shade(base, 1.8));
    c.line(13, 16, 19, 6, 1.0, shade(base, 1.6));
  }
  return c;
}

// Wear is cumulative: stage 2 keeps the cracks of stage 1 and adds its own plus a dent, so the
// damage seems to grow in place from one tile image to the next.
Canvas metal_block(int wear) {
  Canvas c = block({150, 154, 166}, 0);
  for (int x : {4, 35})
    for (int y : {4, 15}) {
      // The rivet's centre is moved by half a pixel because pixel x covers x to x + 1; the bright
      // pixel set next then sits in its middle.
      c.disc(x + 0.5, y + 0.5, 1.6, {90, 92, 100});
      c.set(x, y, {220, 222, 230});
    }
  if (wear >= 1) {
    c.line(12, 2, 17, 9, 1.2, {60, 60, 66});
    c.line(17, 9, 14, 17, 1.0, {60, 60, 66});
    c.line(17, 9, 24, 11, 1.0, {60, 60, 66});
  }
  if (wear >= 2) {
    c.line(26, 2, 28, 8, 1.2, {50, 50, 56});
    c.line(28, 8, 34, 14, 1.1, {50, 50, 56});
    c.line(28, 8, 24, 17, 1.0, {50, 50, 56});
    c.rect(6, 10, 9, 12, {70, 70, 76});
  }
  return c;
}

Canvas hazard() {
  Canvas c(40, 20);
  c.rect(0, 0, 39, 19, {40, 30, 10});
  // Integer division of x + y by 5 gives diagonal bands five pixels wide, and its parity picks the
  // colour: x + y = 7 gives 1, yellow; x + y = 12 gives 2, dark. The loops leave the outer ring in
  // the brown of the first fill.
  for (int y = 1; y <= 18; ++y)
    for (int x = 1; x <= 38; ++x) c.set(x, y, ((x + y) / 5) % 2 ? Rgb{250, 200, 30} : Rgb{30, 26, 20});
  c.frame(1, 1, 38, 18, {255, 230, 120});
  return c;
}

Canvas traffic_light(int lit) {  // 0 red, 1 amber, 2 green
  Canvas c = block({60, 62, 70}, 0);
  Rgb on[3] = {{255, 50, 40}, {255, 190, 30}, {60, 230, 80}};
  for (int i = 0; i < 3; ++i) {
    // Lamp centres fall at 9.5, 20 and 30.5, symmetric about the middle of the cell.
    double cx = 9.5 + i * 10.5;
    c.disc(cx, 10, 4.4, kInk);
    if (i == lit) {
      c.sphere(cx, 10, 3.8, on[i]);
    } else {
      // An unlit lamp keeps its own hue at 30 % brightness, so its place in the row can still be
      // read. A lit value outside 0..2 would leave all three dark.
      c.disc(cx, 10, 3.6, shade(on[i], 0.3));
    }
  }
  return c;
}

Canvas detonator(Rgb col) {
  Canvas c = block({90, 84, 70}, 0);
  c.bevel(13, 4, 26, 15, shade(col, 0.9), 1);
  c.disc(19.5, 9.5, 3.5, shade(col, 1.3));
  c.line(27, 5, 33, 3, 1.5, {200, 180, 60});
  c.line(6, 15, 12, 12, 1.5, {200, 180, 60});
  return c;
}

Canvas charge(Rgb col) {
  Canvas c(40, 20);
  c.rect(0, 0, 39, 19, shade(col, 0.3));
  c.vgradient(1, 1, 38, 18, shade(col, 1.1), shade(col, 0.6));
  for (int i = 0; i < 3; ++i) {
    // The sticks start at x 6, 17 and 28 and are seven pixels wide, so the last one ends at 34,
    // inside the outline.
    int x = 6 + i * 11;
    c.bevel(x, 3, x + 6, 16, {200, 60, 40}, 1);
    c.rect(x + 2, 1, x + 4, 2, {220, 220, 220});
  }
  // The strap comes after the sticks so that it crosses over them and ties them together.
  c.rect(2, 9, 37, 10, {30, 30, 30});
  return c;
}

Canvas bomb_tile() {
  Canvas c = block({70, 40, 40}, 0);
  c.sphere(20, 11, 6.5, {60, 60, 70});
  c.line(23, 5, 27, 2, 1.4, {200, 170, 110});
  c.disc(28, 2, 1.6, {255, 220, 80});
  return c;
}

// The stage indexes a three-entry colour table, so it must stay within 0..2. The white dots count
// the hits left: three at stage 0 (x 33, 28 and 23), one at stage 2. Cracks add up as the dots go.
Canvas three_hit(int stage) {  // stage 0 fresh .. 2 last
  Rgb cols[3] = {{40, 160, 190}, {60, 130, 170}, {90, 110, 150}};
  Canvas c = block(cols[stage], 2);
  for (int i = 0; i < 3 - stage; ++i) c.disc(33 - i * 5, 5.5, 1.6, {255, 255, 255});
  if (stage >= 1) c.line(6, 3, 14, 16, 1.0, {20, 40, 60});
  if (stage >= 2) c.line(24, 2, 30, 17, 1.0, {20, 40, 60});
  return c;
}

// Same stage range as three_hit, 0..2, because it indexes the colour table. The colours darken
// with each stage and the cracks are cumulative.
Canvas bell_block(int stage) {
  Rgb cols[3] = {{230, 190, 60}, {210, 160, 50}, {180, 130, 50}};
  Canvas c = block(cols[stage], 1);
  // A little bell.
  c.polygon({{15, 15}, {16, 8}, {20, 4}, {24, 8}, {25, 15}}, shade(cols[stage], 0.55));
  // The bright bell lies inside the dark one by about a pixel, which leaves the dark shape visible
  // as an outline.
  c.polygon({{16.5, 14}, {17.3, 8.5}, {20, 5.6}, {22.7, 8.5}, {23.5, 14}}, shade(cols[stage], 1.5));
  c.disc(20, 15.5, 1.5, shade(cols[stage], 0.4));
  if (stage >= 1) c.line(5, 4, 9, 15, 1.0, shade(cols[stage], 0.4));
  if (stage >= 2) c.line(31, 3, 35, 16, 1.0, shade(cols[stage], 0.4));
  return c;
}

Canvas brown_switch(int state) {
  Canvas c = block({140, 90, 50}, 0);
  c.bevel(6, 7, 33, 12, {90, 60, 30}, 1, true);
  // The knob's left edge is at 9, 20 or 31. It is eight pixels wide, so its middle falls at 13, 24
  // or 35, the same x as the three lamps below; the lamp of the current state is the bright one.
  double kx = 9 + state * 11;
  c.bevel(static_cast<int>(kx), 4, static_cast<int>(kx) + 7, 15, {220, 190, 140}, 1);
  for (int i = 0; i < 3; ++i) c.disc(9.5 + i * 11 + 3.5, 17.5, 0.9, i == state ? Rgb{255, 240, 120} : Rgb{80, 50, 20});
  return c;
}

Canvas lock_tile(Rgb col) {
  Canvas c = block(col, 0);
  // The shackle is a full ring drawn first; the body, from row 8 down, then hides its lower part
  // and leaves an arch.
  c.ring(20, 7.5, 4.2, 2.6, {200, 200, 210});
  c.rect(14, 8, 26, 16, {225, 200, 80});
  c.frame(14, 8, 26, 16, {120, 90, 20});
  c.disc(20, 11.5, 1.3, kInk);
  c.rect(20, 12, 20, 14, kInk);
  return c;
}

Canvas ball(Rgb base, bool fire_ring, bool band) {
  Canvas c(12, 12);
  // The fiery disc goes down first and the sphere over it is shrunk from radius 5.7 to 4.7,
  // leaving a ring of about 1.2 pixels in the same 12 x 12 cell.
  if (fire_ring) c.disc(5.5 + 0.5, 6, 5.9, {255, 120, 20});
  c.sphere(6, 6, fire_ring ? 4.7 : 5.7, base);
  if (band) {
    c.line(2.2, 7.5, 9.8, 4.5, 1.6, {230, 40, 30});
  }
  return c;
}

// A shard of debris: an irregular quad turned by the frame's angle.
Canvas shard(Rgb base, int frame, int kind) {
  Canvas c(12, 12);
  // Each frame turns the shard by 30 degrees, so twelve frames make a full turn.
  double a = frame * kPi / 6;
  std::vector<std::pair<double, double>> pts;
  // One row of corner radii per kind. Unequal radii make the shard irregular, so the turning is
  // visible. Kind 2 is a triangle and reads three entries; its fourth is only padding.
  const double r0[3][4] = {{5.2, 3.0, 4.6, 2.6}, {4.4, 4.0, 4.6, 3.4}, {5.4, 2.2, 4.4, 0}};
  int n = kind == 2 ? 3 : 4;
  for (int i = 0; i < n; ++i) {
    double t = a + i * 2 * kPi / n, r = r0[kind][i];
    // Heights are squeezed to 80 %, which flattens the shard. The largest radius is 5.4, so the
    // corners stay between 0.6 and 11.4 in the 12-pixel cell.
    pts.push_back({6 + r * std::cos(t), 6 + r * std::sin(t) * 0.8});
  }
  c.polygon(pts, shade(base, 0.6));
  std::vector<std::pair<double, double>> in;
  // The bright face is the same outline at 72 % size, moved 0.4 up and left. More of the dark
  // shape shows at the lower right, matching the top-left light of the blocks.
  for (auto [x, y] : pts) in.push_back({6 + (x - 6) * 0.72 - 0.4, 6 + (y - 6) * 0.72 - 0.4});
  c.polygon(in, shade(base, 1.2));
  return c;
}

Canvas dust(Rgb col, int frame, int kind) {
  // Gives 5, 4 and 3 for frames 0 to 2. The discs and crosses scale with it directly; the arms of
  // a cross are 2.5, 2 and 1.5 long.
  int size = 5 - frame;  // shrinking over the three frames
  Canvas c(6, 6);
  if (kind == 0) {
    c.disc(3, 3, size * 0.55, col);
  } else if (kind == 1) {  // sparkle cross
    c.line(3, 3 - size * 0.5, 3, 3 + size * 0.5, 1.0, col);
    c.line(3 - size * 0.5, 3, 3 + size * 0.5, 3, 1.0, col);
    c.set(2, 2, shade(col, 1.5));
  } else {  // square grit
    // The grit's side is 3, 2 and then 1 pixel, and the lower limit keeps it from vanishing. At
    // side 3 the square covers 2..4, at side 1 just pixel 3.
    int s = std::max(1, size - 2);
    c.rect(3 - s / 2, 3 - s / 2, 3 - s / 2 + s - 1, 3 - s / 2 + s - 1, col);
  }
  return c;
}

// Flame colours by heat: dark red at the fire's edge through red, orange and
// yellow to a white core.
Rgb flame(double heat) {
  // The stops must stay in rising order of h: the lookup takes the first stop above the heat and
  // blends from the one before it.
  struct Stop { double h; Rgb c; };
  static const Stop stops[] = {{0.0, {120, 30, 18}}, {0.2, {200, 50, 20}},  {0.38, {240, 110, 25}},
                               {0.55, {255, 175, 45}}, {0.72, {255, 230, 110}}, {0.88, {255, 252, 225}}};
  if (heat <= 0) return stops[0].c;
  // Blends linearly between two neighbouring stops. Heat 0.29 lies between 0.2 and 0.38, at (0.29
  // - 0.2) / 0.18 = 0.5, so it gets the even mix of {200, 50, 20} and {240, 110, 25}. From 0.88
  // up, the loop finds nothing and the last colour is returned.
  for (size_t i = 1; i < std::size(stops); ++i)
    if (heat < stops[i].h) return mix(stops[i - 1].c, stops[i].c, (heat - stops[i - 1].h) / (stops[i].h - stops[i - 1].h));
  return stops[std::size(stops) - 1].c;
}

// One frame of an explosion, 50 x 50. Frames 1 to 11 are shown: a white-hot
// fireball that swells and cools through yellow, orange and red while smoke
// rises round it and sparks fly out; the last frames are thinning smoke and a
// few late sparks.
Canvas explosion(int frame) {
  Canvas c(50, 50);
  if (frame == 0) {  // the centring frame is never shown: one faint pixel
    c.set(25, 25, {40, 20, 10});
    return c;
  }
  // Frame 1 gives 0 and frame 11 gives 1. The curves below are tuned to this range, so a different
  // number of shown frames needs a different divisor.
  const double t = (frame - 1) / 10.0;  // 0 .. 1 over the shown frames
  // Grows from 13 to 21; the square root puts most of the swelling into the first frames, as in a
  // real blast.
  const double radius = 13 + 8 * std::sqrt(t);
  // Full strength until t is about 0.12, then falling steadily. At frame 9 it is 1.15 - 1.3 * 0.8
  // = 0.11, and at frames 10 and 11 the clamp holds it at 0, so those show no fire at all.
  const double fire = std::clamp(1.15 - 1.3 * t, 0.0, 1.0);
  // No smoke in frames 1 and 2, a rise to 0.8 at t = 0.5, then a slow fall to 0.35 at the last
  // frame. The two slopes meet at 0.8, so there is no jump.
  const double smoke = t < 0.15 ? 0 : t < 0.5 ? (t - 0.15) / 0.35 * 0.8 : 0.8 - (t - 0.5) * 0.9;
  const double cy = 25 - 5 * t;  // the cloud rises as it cools
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) {
      double px = x + 0.5, py = y + 0.5;
      double d = std::hypot(px - 25, py - cy);
      // The frame number shifts the sampling point, so the pattern drifts from frame to frame
      // instead of being redrawn at random. The same value shapes the edges of both smoke and
      // fire, which therefore bulge in the same places.
      double n = fbm(px / 7.0 + frame * 0.35, py / 7.0 - frame * 0.25, 11, 4);
      // Smoke: a ragged grey cloud a little larger than the fire, holed more
      // and more as it thins.
      double smoke_edge = (radius + 4) * (0.75 + 0.5 * n);
      if (smoke > 0 && d < smoke_edge) {
        double grain = fbm(px / 5.0 + frame * 0.5, py / 5.0 + frame * 0.3, 23, 3);
        // A pixel gets smoke only where the grain is under this limit. In the centre at full smoke
        // the limit is 0.3 + 0.24 + 0.12 = 0.66; at the rim of the last frame it is 0.3 + 0.105 =
        // 0.405. So holes open as the smoke thins, and sooner at the rim.
        if (grain < 0.3 + 0.3 * smoke + 0.12 * (1 - d / smoke_edge)) {
          double lit = (cy - py) / (radius + 4);  // lit from the fire below and the sky above
          // Brighter with the grain and above the cloud's centre, darker towards the rim. The
          // clamp keeps the blend between the two greys.
          double v = std::clamp(0.45 + 1.2 * (grain - 0.5) + 0.3 * lit - 0.3 * d / smoke_edge, 0.0, 1.0);
          c.set(x, y, mix(Rgb{70, 66, 64}, Rgb{178, 170, 160}, v));
        }
      }
      // Fire: heat falls from the core to a turbulent edge.
      double edge = radius * (0.7 + 0.55 * n);
      // Fire comes after smoke for the same pixel, so where both apply the flame replaces the
      // grey.
      if (fire > 0 && d < edge) {
        // With n at 0.5 the centre has heat 1.5 in frame 1, which is past the last stop and so
        // white, and 0.4 + 1.1 * 0.11 = 0.52 in frame 9, which is orange. The noise term breaks up
        // the rings of equal heat.
        double heat = (1 - d / edge) * (0.4 + 1.1 * fire) + (n - 0.5) * 0.35;
        // The cut-off rises from 0.1 to 0.2 over the explosion, so the fire is eaten away from its
        // edge. A pixel under it keeps the smoke or stays clear.
        if (heat > 0.1 * (1 + t)) c.set(x, y, flame(heat));
      }
    }
  // Sparks: streaks flung outwards, each burning out at its own time.
  for (int i = 0; i < 16; ++i) {
    // The hash arguments hold the spark's number but not the frame. Each frame is drawn on its
    // own, and this is what gives a spark the same angle, life and speed in each of them; putting
    // the frame in would make the sparks jump about.
    double a = i * 2 * kPi / 16 + hash2(i, 1, 5) * 0.7;
    double life = 0.3 + 0.75 * hash2(i, 2, 5);
    if (t > life) continue;
    double speed = 14 + 10 * hash2(i, 3, 5);
    // Sparks start 9 pixels out and slow down, since t is raised to 0.6. The tail r0 trails the
    // head by 5 pixels at t = 0 and by 3 at t = 1, so the streak shortens.
    double r = 9 + speed * std::pow(t, 0.6), r0 = r - 5 + 2 * t;
    // Stays at 1 or below because spent sparks were skipped above, which keeps the colour between
    // its two ends.
    double age = t / life;
    Rgb col = mix(Rgb{255, 250, 210}, Rgb{255, 150, 40}, age);
    c.line(25 + std::cos(a) * r0, 25 + std::sin(a) * r0, 25 + std::cos(a) * r, 25 + std::sin(a) * r, 1.5, col);
    c.disc(25 + std::cos(a) * r, 25 + std::sin(a) * r, 1.1, shade(col, 1.3));
  }
  return c;
}

// Draws the capsule in two layers, rim and face, and the symbol last so that it lies on top. An
// empty symbol is allowed and gives a bare capsule.
Canvas pickup(Rgb col, const std::function<void(Canvas&)>& symbol) {
  Canvas c(40, 20);
  c.shape(0, 0, 40, 20, [](double x, double y) {
    // Capsule test: within 8 of a core of x 9..31, y 9..11, giving a shape of x 1..39 and y 1..19.
    double dx = std::max(0.0, std::fabs(x - 20) - 11), dy = std::max(0.0, std::fabs(y - 10) - 1);
    return dx * dx + dy * dy <= 64;
  }, [&](double, double y) { return mix(shade(col, 1.5), shade(col, 0.6), y / 20); });
  c.shape(3, 3, 37, 17, [](double x, double y) {
    // The face uses the same test with radius 6 round a core of x 10..30 on the line y 10. It
    // spans x 4..36 and y 4..16, so a rim three pixels wide shows all round.
    double dx = std::max(0.0, std::fabs(x - 20) - 10), dy = std::max(0.0, std::fabs(y - 10) - 0);
    return dx * dx + dy * dy <= 36;
  }, [&](double, double y) { return mix(shade(col, 1.15), shade(col, 0.8), y / 20); });
  if (symbol) symbol(c);
  return c;
}

// Symbols drawn in white on pickups.
void sym_text(Canvas& c, const std::vector<const char*>& rows, Rgb col = kWhite) {
  // The longest row sets the width for centring. For kTen, eight wide and six high, the top left
  // corner is 20 - 4 = 16 across and 10 - 3 = 7 down.
  int w = 0;
  for (auto r : rows) w = std::max<int>(w, static_cast<int>(std::string(r).size()));
  int x0 = 20 - w / 2, y0 = 10 - static_cast<int>(rows.size()) / 2;
  // The dark copy, one pixel right and down, must come before the coloured one, which then covers
  // all but a thin shadow. Only '#' paints; other characters leave the capsule visible.
  c.pixels(x0 + 1, y0 + 1, rows, [](char ch, Rgb& o) { if (ch == '#') { o = {30, 30, 30}; return true; } return false; });
  c.pixels(x0, y0, rows, [&](char ch, Rgb& o) { if (ch == '#') { o = col; return true; } return false; });
}

const std::vector<const char*> kTen = {" #  ### ", "## #   #", " # #   #", " # #   #", " # #   #", " #  ### "};
const std::vector<const char*> kTwenty = {" ###   ### ", "#   # #   #", "   #  #   #", "  #   #   #", " #    #   #", "##### ### "};

Canvas ship_diver(int tilt) {  // tilt -5 (fast left) .. 5 (fast right)
  Canvas c(30, 30);
  // A tilt of 5 is 0.6 radians, about 34 degrees.
  double a = tilt * 0.12;
  // Turns a point about the middle of the canvas. As y runs downwards, a positive angle is
  // clockwise: at tilt 5 the top point (15, 2) moves to about (22, 4). All parts go through this,
  // so the ship turns as one piece; for the discs turning the centre is enough.
  auto rot = [&](double x, double y) {
    double dx = x - 15, dy = y - 15;
    return std::make_pair(15 + dx * std::cos(a) - dy * std::sin(a), 15 + dx * std::sin(a) + dy * std::cos(a));
  };
  std::vector<std::pair<double, double>> wing = {rot(2, 12), rot(15, 6), rot(28, 12), rot(24, 18), rot(6, 18)};
  std::vector<std::pair<double, double>> body = {rot(15, 2), rot(20, 14), rot(15, 28), rot(10, 14)};
  c.polygon(wing, {150, 40, 50});
  c.polygon(body, {200, 200, 215});
  auto [gx, gy] = rot(15, 17);
  c.disc(gx, gy, 3, {80, 200, 255});
  auto [fx, fy] = rot(15, 3.5);
  c.disc(fx, fy, 1.6, {255, 150, 40});
  return c;
}

Canvas ship_drifter(bool right) {  // 16 x 14, colourful (hue-rotated in play)
  Canvas c(16, 14);
  c.disc(8, 8, 6.8, {255, 60, 160});
  c.disc(8, 8, 4.5, {255, 210, 60});
  // The window moves to the side the ship faces, and the trail drawn next goes to the opposite
  // side.
  c.disc(right ? 11 : 5, 6, 2.0, {60, 220, 255});
  c.line(right ? 2 : 14, 9, right ? 0 : 16, 11, 1.6, {120, 255, 100});
  return c;
}

Canvas ship_hunter(int frame) {  // 22 x 16
  Canvas c(22, 16);
  c.polygon({{0, 8}, {7, 2}, {15, 2}, {22, 8}, {15, 14}, {7, 14}}, {50, 120, 60});
  c.polygon({{3, 8}, {8, 4}, {14, 4}, {19, 8}, {14, 12}, {8, 12}}, {90, 180, 90});
  c.disc(11, 8, 2.8, {240, 240, 140});
  for (int i = 0; i < 3; ++i) {
    double x = 5 + i * 6;
    // Frames 0 to 2 light one lamp each, from left to right; frame 3 lights all three.
    bool on = (i == frame % 3) || frame == 3;
    c.disc(x, 14.5, 1.2, on ? Rgb{255, 80, 60} : Rgb{90, 40, 30});
  }
  return c;
}

Canvas ship_tumbler(int frame) {  // 30 x 16, ten frames of a turning saucer
  Canvas c(30, 16);
  // 36 degrees per frame, so frame 10 would equal frame 0 and the cycle closes without a jump.
  double ph = frame * 2 * kPi / 10;
  // Ranges from 0.2 to 1. The lower limit keeps a visible body when the saucer is edge on and
  // keeps the divisor 7 * squash from reaching zero.
  double squash = 0.2 + 0.8 * std::fabs(std::cos(ph));
  c.shape(0, 0, 30, 16, [=](double x, double y) {
    double dx = (x - 15) / 14.5, dy = (y - 9) / (7 * squash);
    return dx * dx + dy * dy <= 1;
  }, [&](double, double y) { return mix(Rgb{200, 200, 220}, Rgb{90, 90, 120}, y / 16); });
  c.disc(15, 5.5, 4.2, {120, 255, 200});
  for (int i = 0; i < 5; ++i) {
    double x = 15 + 11 * std::sin(ph + i * 2 * kPi / 5);
    // Five lamps sit 72 degrees apart round the rim, and only those on the near side, with a
    // positive cosine, are drawn. In frame 0 these are the lamps at 0, 72 and 288 degrees.
    if (std::cos(ph + i * 2 * kPi / 5) > 0) c.disc(x, 9.5, 1.3, {255, 220, 60});
  }
  return c;
}

Canvas duck(bool right, bool hit) {
  Canvas c(30, 30);
  Rgb body = hit ? Rgb{200, 200, 200} : Rgb{240, 210, 60};
  c.shape(0, 0, 30, 30, [](double x, double y) {
    double dx = (x - 14) / 11, dy = (y - 19) / 7;
    return dx * dx + dy * dy <= 1;
  }, [&](double, double y) { return mix(shade(body, 1.2), shade(body, 0.7), (y - 12) / 14); });
  // The beak and the eye are placed relative to this x with mirrored offsets, so the head turns as
  // a whole. Body, wing and stick are the same for both directions.
  double hx = right ? 21 : 8;
  c.disc(hx, 9, 5.5, body);
  c.polygon({{hx + (right ? 4 : -4), 8}, {hx + (right ? 10 : -10), 10}, {hx + (right ? 4 : -4), 12}}, {240, 120, 30});
  if (hit) {
    // A shot duck gets a cross for an eye, along with its grey body.
    c.line(hx - 2, 7, hx + 1, 10, 1.0, kInk);
    c.line(hx - 2, 10, hx + 1, 7, 1.0, kInk);
  } else {
    c.disc(hx + (right ? 1.5 : -1.5), 8, 1.1, kInk);
  }
  c.polygon({{10, 17}, {17, 15}, {20, 21}, {12, 22}}, shade(body, 0.75));
  // The stick the duck rides on, down to its last row: the gallery's rails
  // run along the bottom edge of the ducks' box.
  c.rect(12, 25, 17, 29, {140, 90, 40});
  c.rect(12, 25, 12, 29, {180, 125, 60});
  return c;
}

// A paddle filling its whole 20-pixel box, so a ball resting on the box's top
// rests on the bar: a rounded metal bar with a blue light strip and red caps.
Canvas paddle(int w) {
  Canvas c(w, 20);
  // Builds the test for a rounded bar set in by inset with corner radius r. The inner lambda must
  // copy both, as it outlives this call. The two uses below have inset + r = 5, so their corners
  // share the same centres and the dark rim is one pixel wide all round.
  auto rounded = [=](double inset, double r) {
    return [=](double x, double y) {
      double dx = std::max(0.0, std::fabs(x - w / 2.0) - (w / 2.0 - inset - r));
      double dy = std::max(0.0, std::fabs(y - 10) - (10 - inset - r));
      return dx * dx + dy * dy <= r * r;
    };
  };
  c.shape(0, 0, w, 20, rounded(0, 5), [](double, double) { return Rgb{40, 46, 66}; });
  c.shape(0, 0, w, 20, rounded(1, 4), [](double, double y) {
    // The two gradients do not meet at y 7: the upper ends at {185, 192, 210} and the lower starts
    // at {170, 178, 198}. The step gives the bar a crease.
    return y < 7 ? mix(Rgb{250, 250, 255}, Rgb{185, 192, 210}, y / 7) : mix(Rgb{170, 178, 198}, Rgb{78, 86, 112}, (y - 7) / 12);
  });
  c.rect(4, 1, w - 5, 1, {255, 255, 255});
  c.rect(7, 9, w - 8, 11, {50, 150, 255});
  c.rect(7, 10, w - 8, 10, {170, 220, 255});
  // The caps and the strip are measured from both ends, so the drawing fits each width. At 80 the
  // caps cover x 2..6 and 73..77, and the strip 7..72 exactly fills the gap.
  for (int x0 : {2, w - 7}) {
    c.rect(x0, 3, x0 + 4, 16, {220, 60, 45});
    c.rect(x0, 3, x0 + 4, 4, {255, 140, 110});
  }
  return c;
}

Canvas hoop_back() {
  // The hoop is drawn at (510, 280): the backboard x 546..560, y 277..384 on the
  // screen maps to x 36..50, y -3..104 here; the basket line y 362 -> 82.
  Canvas c(52, 110);
  // The top is cut to row 0, as the backboard's first three rows would lie above the canvas.
  c.bevel(36, 0, 50, 104, {230, 230, 235}, 2);
  // Two frames, one inside the other, make the target square's line two pixels thick.
  c.frame(40, 58, 47, 80, {220, 60, 40});
  c.frame(41, 59, 46, 79, {220, 60, 40});
  c.rect(50, 20, 51, 100, {120, 120, 130});  // the post behind
  // Back half of the net.
  for (int i = 0; i < 5; ++i) c.line(5 + i * 7, 82, 9 + i * 6, 100, 0.8, {200, 200, 210});
  return c;
}

Canvas hoop_front() {
  // The rim at (512, 368) radius 7 -> (2, 88); the basket line from x 511 to 546
  // at y 362 -> (1..36, 82). The hoop's front edge, the knuckle and the net.
  Canvas c(40, 110);
  c.shape(0, 78, 40, 92, [](double x, double y) {
    // A flattened ring: inside the ellipse but outside 0.55 of its squared radius. The condition y
    // >= 84 keeps the near half and leaves the far half empty.
    double dx = (x - 18.5) / 17.5, dy = (y - 84) / 3.5;
    double d = dx * dx + dy * dy;
    return d <= 1.0 && d >= 0.55 && y >= 84;
  }, [](double, double) { return Rgb{255, 110, 30}; });
  c.line(1, 82, 36, 82, 1.6, {255, 140, 50});
  c.ring(2, 88, 7, 5.2, {230, 90, 20});
  // The strings lean inwards, from x 3 to 7 on the left and from 35.5 to 33 on the right, so the
  // net narrows downwards. The cross strands below shorten with it, from 5..33 to 9..29.
  for (int i = 0; i < 6; ++i) c.line(3 + i * 6.5, 86, 7 + i * 5.2, 104, 0.8, {240, 240, 245});
  for (int j = 0; j < 3; ++j) c.line(5 + j * 2, 91 + j * 5, 33 - j * 2, 91 + j * 5, 0.7, {240, 240, 245});
  return c;
}

Canvas ground(int w) {
  Canvas c(w, 20);
  c.vgradient(0, 0, w - 1, 19, {90, 160, 70}, {50, 90, 40});
  c.rect(0, 0, w - 1, 1, {150, 220, 110});
  // Tufts every 9 pixels and stones every 23: the steps share no factor, so the two patterns do
  // not fall into a visible common rhythm. Both run to w, so a wider strip simply gets more of
  // them.
  for (int x = 3; x < w; x += 9) c.line(x, 2, x + 2, 0, 1.0, {170, 240, 120});
  for (int x = 7; x < w; x += 23) c.rect(x, 10, x + 3, 12, {110, 90, 60});
  return c;
}

Canvas sight() {
  Canvas c(25, 25);
  c.ring(12.5, 12.5, 11.5, 9.8, {255, 60, 50});
  c.ring(12.5, 12.5, 4.5, 3.2, {255, 60, 50});
  // The hairs stop at 7 and resume at 18, while the inner ring reaches from 8 to 17, so the aiming
  // point stays uncovered.
  c.line(12.5, 0, 12.5, 7, 1.4, {255, 240, 240});
  c.line(12.5, 18, 12.5, 25, 1.4, {255, 240, 240});
  c.line(0, 12.5, 7, 12.5, 1.4, {255, 240, 240});
  c.line(18, 12.5, 25, 12.5, 1.4, {255, 240, 240});
  return c;
}

// Unlike most pickups a key has no capsule: the bare shape stands on a clear canvas. The dark ring
// comes last, to outline the bow over the start of the shank.
Canvas key_icon(Rgb col) {
  Canvas c(40, 20);
  c.ring(12, 10, 6, 3, col);
  c.rect(17, 9, 33, 11, col);
  c.rect(28, 12, 30, 15, col);
  c.rect(32, 12, 33, 14, col);
  c.ring(12, 10, 6.5, 5.8, shade(col, 0.5));
  return c;
}

Canvas gem(Rgb col) {  // pickups without effect: small gems
  Canvas c(40, 20);
  c.polygon({{12, 8}, {16, 3}, {24, 3}, {28, 8}, {20, 18}}, shade(col, 0.6));
  // Slightly smaller than the dark polygon before it, whose edge remains as an outline; the light
  // triangle after it is the top facet.
  c.polygon({{13.5, 8}, {16.8, 4.2}, {23.2, 4.2}, {26.5, 8}, {20, 16}}, col);
  c.polygon({{16.8, 4.2}, {20, 8}, {23.2, 4.2}}, shade(col, 1.6));
  return c;
}

// The sheet's image of a tile kind, by its row: none for the empty cell and the coloured blocks,
// which the game copies from the gloss and pillow blocks; the spare slots, in the order of their
// rows, are plain blocks of turning hue.
std::optional<Canvas> tile_art(const TileKind& t, int& spares) {
  // Detonators and charges take the same three colours in the same order, so a detonator matches
  // the charge of its number. Change them here and both follow.
  const Rgb red{220, 60, 50}, green{60, 200, 80}, blue{70, 120, 240};
  switch (t.kind) {
    case TILE_GLOSS_BLOCK: return block(kRecoloured, 0);
    case TILE_PILLOW_BLOCK: return block(kRecoloured, 1);
    case TILE_BLUE_BLOCK: return block({50, 100, 230}, 0);
    case TILE_GREEN_BLOCK: return block({60, 180, 70}, 2);
    case TILE_PURPLE_BLOCK: return block({150, 70, 200}, 1);
    case TILE_GLASS_BLOCK: return block({90, 200, 230}, 3);
    case TILE_GOLD_BLOCK: return block({230, 180, 40}, 1);
    case TILE_SOLID: return metal_block(0);
    case TILE_SOLID_DAMAGED1: return metal_block(1);
    case TILE_SOLID_DAMAGED2: return metal_block(2);
    case TILE_HAZARD: return hazard();
    case TILE_TRAFFIC_LIGHT1: case TILE_TRAFFIC_LIGHT2: case TILE_TRAFFIC_LIGHT3:
      // The offset from the first kind is the lamp to light, which needs the three kinds to be
      // consecutive. The three-hit, bell and switch tiles below rely on the same thing, and the
      // first two index colour tables with it.
      return traffic_light(int(t.kind - TILE_TRAFFIC_LIGHT1));
    case TILE_DETONATOR1: return detonator(red);
    case TILE_DETONATOR2: return detonator(green);
    case TILE_DETONATOR3: return detonator(blue);
    case TILE_CHARGE1: return charge(red);
    case TILE_CHARGE2: return charge(green);
    case TILE_CHARGE3: return charge(blue);
    case TILE_THREE_HIT1: case TILE_THREE_HIT2: case TILE_THREE_HIT3:
      return three_hit(int(t.kind - TILE_THREE_HIT1));
    case TILE_BOMB: return bomb_tile();
    case TILE_BELL1: case TILE_BELL2: case TILE_BELL3: return bell_block(int(t.kind - TILE_BELL1));
    case TILE_BROWN_SWITCH1: case TILE_BROWN_SWITCH2: case TILE_BROWN_SWITCH3:
      return brown_switch(int(t.kind - TILE_BROWN_SWITCH1));
    case TILE_RED_LOCK: return lock_tile({200, 40, 40});
    case TILE_GREEN_LOCK: return lock_tile({40, 170, 60});
    case TILE_BLUE_LOCK: return lock_tile({40, 80, 210});
    default: break;
  }
  // Hues run 15, 39, 63 and so on. The counter moves only when a row is really a spare, so adding
  // or removing a spare row recolours the spares after it.
  if (t.drawn && t.routine == TileRoutine::None) return block(hsv(15 + spares++ * 24.0, 0.5, 0.78), 0);
  // The caller stores nothing for such a kind; if its slot lies below the last one used, the final
  // pass of game_sprites gives it a placeholder.
  return std::nullopt;
}

// The sheet's image of pickup slot KIND, by its name: the slots without a row, in their order,
// are gems of turning hue, caught without effect.
Canvas pickup_art(MZINTEGER kind, int& spares) {
  switch (kind) {
    case KIND_POINTS: return pickup({60, 160, 230}, [](Canvas& c) { sym_text(c, kTen); });
    case KIND_MULTIBALL: return pickup({150, 80, 220}, [](Canvas& c) {
      for (int i = 0; i < 3; ++i) c.sphere(13 + i * 7, 10, 2.8, {220, 225, 235});
    });
    case KIND_SIZE_UP: return pickup({60, 190, 90}, [](Canvas& c) {
      c.rect(11, 9, 28, 11, kWhite);
      c.polygon({{6, 10}, {11, 6}, {11, 14}}, kWhite);
      c.polygon({{34, 10}, {29, 6}, {29, 14}}, kWhite);
    });
    case KIND_HEAT: return pickup({235, 110, 30}, [](Canvas& c) {
      c.polygon({{20, 3}, {25, 11}, {23, 16}, {17, 16}, {15, 11}}, {255, 230, 80});
      c.polygon({{20, 8}, {22.5, 12}, {21.5, 15}, {18.5, 15}, {17.5, 12}}, {255, 255, 210});
    });
    case KIND_INSTANT_DEATH: return pickup({40, 40, 44}, [](Canvas& c) {  // Instant Death: a skull
      c.disc(20, 9, 5.5, {235, 235, 235});
      c.rect(17, 13, 23, 16, {235, 235, 235});
      c.disc(18, 9, 1.6, {40, 40, 44});
      c.disc(22, 9, 1.6, {40, 40, 44});
      c.rect(19, 15, 19, 16, {40, 40, 44});
      c.rect(21, 15, 21, 16, {40, 40, 44});
    });
    case KIND_SAFETY: return pickup({220, 50, 60}, [](Canvas& c) {
      // Three bars two rows high with a one-row gap, at rows 6, 9 and 12. Green and blue drop from
      // 200 to 150 to 100, so the bars go from pale to strong red.
      for (int i = 0; i < 3; ++i) c.rect(9, 6 + i * 3, 30, 7 + i * 3, Rgb{255, static_cast<uint8_t>(200 - i * 50), static_cast<uint8_t>(200 - i * 50)});
    });
    case KIND_FREEZE_ENEMIES: return pickup({80, 200, 240}, [](Canvas& c) {
      for (int i = 0; i < 3; ++i) {
        // Three lines through the centre at 0, 60 and 120 degrees make a six-armed flake.
        double a = i * kPi / 3;
        c.line(20 - 6 * std::cos(a), 10 - 6 * std::sin(a), 20 + 6 * std::cos(a), 10 + 6 * std::sin(a), 1.5, kWhite);
      }
    });
    case KIND_MISSILES: return pickup({110, 120, 140}, [](Canvas& c) {
      c.polygon({{11, 10}, {14, 7}, {26, 7}, {26, 13}, {14, 13}}, kWhite);
      c.polygon({{26, 7}, {30, 5}, {30, 15}, {26, 13}}, {255, 80, 60});
    });
    case KIND_RAPID_FIRE: return pickup({240, 200, 40}, [](Canvas& c) {
      for (int i = 0; i < 3; ++i) c.rect(12 + i * 6, 5, 13 + i * 6, 15, {120, 40, 20});
      for (int i = 0; i < 3; ++i) c.rect(12 + i * 6, 4, 13 + i * 6, 6, kWhite);
    });
    case KIND_EXTRA_LIFE: return pickup({200, 205, 215}, [](Canvas& c) {
      c.sphere(17, 10, 4.5, {190, 196, 210});
      c.rect(24, 9, 30, 10, {40, 140, 60});
      c.rect(27, 6, 28, 13, {40, 140, 60});
    });
    case KIND_RANDOM_PICKUP: return pickup({170, 170, 180}, [](Canvas& c) { sym_text(c, {" ### ", "#   #", "   # ", "  #  ", "     ", "  #  "}); });
    case KIND_EXPLOSIVES: return pickup({200, 40, 40}, [](Canvas& c) {
      c.sphere(19, 11, 5, {60, 60, 70});
      c.line(22, 6, 26, 3, 1.3, {220, 190, 120});
      c.disc(27, 3, 1.5, {255, 230, 90});
    });
    case KIND_BIG_POINTS: return pickup({230, 170, 40}, [](Canvas& c) { sym_text(c, kTwenty); });
    case KIND_RED_KEY: return key_icon({230, 50, 40});
    case KIND_GREEN_KEY: return key_icon({50, 200, 70});
    case KIND_BLUE_KEY: return key_icon({60, 110, 240});
    default: break;
  }
  // Reached only by kinds without a case above. The hue moves by 27 for each, in the order of the
  // calls, so giving a slot its own drawing shifts the colours of the gems after it.
  return gem(hsv(spares++ * 27.0, 0.6, 0.95));
}

// A row added to the ship table adds its drawing here, or the build stops.
constexpr ShipArt kShipArt[] = {
    {KIND_SHIP,
     [](const ShipKind& r, std::map<int, Canvas>& s) {
       // The level image sits at the row's own kind, with left tilts in the slots before it and
       // right tilts after it. Slots on both sides of KIND_SHIP therefore belong to this ship.
       for (MZINTEGER i = -ship_table::kDiveTilt; i <= ship_table::kDiveTilt; ++i) s[int(r.kind + i)] = ship_diver(int(i));
     }},
    {KIND_SHIPS2_FIRST,
     [](const ShipKind& r, std::map<int, Canvas>& s) {
       s[int(r.images.left)] = ship_drifter(false);
       s[int(r.images.right)] = ship_drifter(true);
     }},
    {KIND_HUNTER,
     [](const ShipKind& r, std::map<int, Canvas>& s) {
       // The frame is the offset from the row's first kind, and the last kind is included.
       for (MZINTEGER k = r.kind; k <= r.last; ++k) s[int(k)] = ship_hunter(int(k - r.kind));
     }},
    {KIND_SHIPS3_FIRST,
     [](const ShipKind& r, std::map<int, Canvas>& s) {
       for (MZINTEGER k = r.kind; k <= r.last; ++k) s[int(k)] = ship_tumbler(int(k - r.kind));
     }},
};
static_assert(kind_rows::accepted<ship_art_fault(kShipKinds, kShipArt)>::value);

// The result of find is dereferenced at once, relying on the static_assert above, so r must be a
// row of kShipKinds.
void ship_art(const ShipKind& r, std::map<int, Canvas>& s) { kind_rows::find(kShipArt, r.kind)->draw(r, s); }

Canvas small_placeholder() {
  Canvas c(4, 4);
  c.rect(0, 0, 3, 3, {90, 90, 100});
  return c;
}

}  // namespace

// Collects the drawings in a map keyed by slot number. Assigning a slot twice keeps the later
// drawing, so the kinds must not overlap. Gaps are filled only at the very end, when the highest
// slot is known; a new sprite has to be added before that step.
std::map<int, Canvas> game_sprites() {
  std::map<int, Canvas> s;
  const Rgb steel{190, 196, 210};
  s[KIND_BALL_HOT] = ball({255, 170, 60}, true, false);
  s[KIND_BALL] = ball(steel, false, false);
  s[KIND_BALL_EXPLOSIVE] = ball({90, 90, 100}, false, true);
  s[KIND_BALL_HOT_EXPLOSIVE] = ball({255, 120, 40}, true, true);
  {
    Canvas life(14, 8);  // the spare-life icon of the extra games: a little paddle
    life.shape(0, 0, 14, 8, [](double x, double y) {
      // Within 3 of the line x 3..11 at y 4: a bar with round ends, 14 wide and 6 high.
      double dx = std::max(0.0, std::fabs(x - 7) - 4), dy = std::fabs(y - 4);
      return dx * dx + dy * dy <= 9 && dy <= 3;
    }, [](double, double y) { return mix(Rgb{240, 240, 250}, Rgb{80, 90, 120}, y / 8); });
    life.rect(3, 3, 10, 4, {60, 160, 255});
    s[KIND_SPARE_LIFE] = life;
  }
  for (int j = 0; j < KIND_DEBRIS_PIECES; ++j) {
    s[KIND_DEBRIS_SETS[1] + j] = shard(kRecoloured, j, 0);
    s[KIND_DEBRIS_SETS[2] + j] = shard({160, 160, 170}, j, 1);
    s[KIND_DEBRIS_SETS[0] + j] = shard(kRecoloured, j, 2);
  }
  {
    // Counts spare tiles across the whole table, so it has to live outside the loop. The pickups
    // further down have a counter of their own, and neither affects the other's hues.
    int spares = 0;
    for (const TileKind& t : kTileKinds)
      if (std::optional<Canvas> art = tile_art(t, spares)) s[int(t.kind)] = std::move(*art);
  }
  s[GUNSIGHTKIND] = sight();
  s[KIND_GROUND_LEFT] = ground(210);
  s[KIND_GROUND_RIGHT] = ground(210);
  s[KIND_GROUND_MIDDLE] = ground(110);
  s[KIND_HOOP_BACK] = hoop_back();
  s[KIND_HOOP_FRONT] = hoop_front();
  for (const ShipKind& r : kShipKinds) ship_art(r, s);
  {
    Canvas laser(4, 18);
    laser.rect(1, 0, 2, 17, {255, 120, 120});
    // The side columns run from row 2 to 15 while the bright core runs the full 0 to 17, which
    // gives the beam tapered ends.
    laser.rect(0, 2, 0, 15, {200, 30, 40});
    laser.rect(3, 2, 3, 15, {200, 30, 40});
    laser.rect(1, 1, 2, 3, kWhite);
    s[KIND_LASER] = laser;
    Canvas shot(4, 4);
    shot.disc(2, 2, 1.9, {255, 230, 120});
    shot.set(1, 1, kWhite);
    s[KIND_GUN_SHOT] = shot;
    // The last missile kind is itself a frame, hence the inclusive bound.
    for (int f = 0; f <= KIND_MISSILE_LAST - KIND_MISSILE; ++f) {
      Canvas m(8, 20);
      m.polygon({{4, 0}, {7, 4}, {7, 13}, {1, 13}, {1, 4}}, {210, 210, 220});
      m.rect(1, 4, 6, 5, {220, 50, 40});
      m.polygon({{1, 10}, {-1, 14}, {1, 14}}, {150, 150, 160});
      m.polygon({{7, 10}, {9, 14}, {7, 14}}, {150, 150, 160});
      // The flame's length flickers: 3, 5, 4 for frames 0, 1 and 2. Its tip is at 14 plus that, so
      // at most 19, inside the 20-pixel canvas. Within this loop the name hides the flame
      // function.
      double flame = 3 + (f % 2) * 2 + (f == 2);
      m.polygon({{2, 13}, {6, 13}, {4, 13 + flame + 1}}, {255, 170, 40});
      // Drawn after the flame, so the white-hot spot stays on top at the nozzle.
      m.disc(4, 14, 1.2, {255, 250, 200});
      s[KIND_MISSILE + f] = m;
    }
    Canvas launcher(10, 12);
    launcher.bevel(0, 4, 9, 11, {110, 120, 140}, 1);
    launcher.rect(3, 0, 6, 4, {170, 180, 200});
    launcher.rect(4, 0, 5, 1, {255, 80, 60});
    s[KIND_MISSILE_LAUNCHER] = launcher;
  }
  // Dust sets, by set number: their colour and shape.
  struct DustSet { Rgb col; int kind; };
  // The rows follow the order of KIND_DUST_SETS. A row too many does not compile, but a missing
  // one does and falls back to kind 0, so a new set needs its row here.
  const DustSet dusts[std::size(KIND_DUST_SETS)] = {{kRecoloured, 0},     {{200, 200, 200}, 0}, {{255, 150, 60}, 2},
                                                    {{255, 230, 120}, 1}, {{120, 200, 255}, 1}, {{160, 255, 140}, 1},
                                                    {{150, 130, 110}, 2}};
  for (size_t set = 0; set < std::size(KIND_DUST_SETS); ++set)
    for (int f = 0; f < KIND_DUST_FRAMES; ++f) s[KIND_DUST_SETS[set] + f] = dust(dusts[set].col, f, dusts[set].kind);
  s[KIND_FLOATING_TEXT] = Canvas(1, 1);  // floating texts draw text, not this image
  s[KIND_FLOATING_TEXT].set(0, 0, {40, 40, 40});
  // Frame 0 is the faint centring pixel; explosion maps frames 1 to 11 to its time scale, so a
  // change of the frame count must be matched there.
  for (int f = 0; f < KIND_EXPLOSION_FRAMES; ++f) s[KIND_EXPLOSION + f] = explosion(f);
  {
    // Shared by all the slot ranges, so the gem hues go on from one range to the next instead of
    // starting again.
    int spares = 0;
    for (const SlotRange& r : kPickupSlots)
      for (MZINTEGER k = r.first; k <= r.last; ++k) s[int(k)] = pickup_art(k, spares);
  }
  s[KIND_PADDLE] = paddle(80);
  s[KIND_PADDLE_WIDE] = paddle(120);
  s[KIND_DUCK_ROW1] = duck(false, false);
  s[KIND_DUCK_ROW2] = duck(true, false);
  s[KIND_DUCK_SHOT] = duck(false, true);
  s[KIND_DUCK_SHOT_LAST] = duck(true, true);
  {
    Canvas bad(40, 20);  // the editor's mark for a tile it does not know
    bad.rect(0, 0, 39, 19, {120, 20, 30});
    bad.frame(0, 0, 39, 19, {255, 90, 90});
    bad.line(4, 3, 36, 17, 2.0, {255, 220, 220});
    bad.line(4, 17, 36, 3, 2.0, {255, 220, 220});
    s[KIND_BAD_TILE_MARK] = bad;
  }
  // Every slot up to the last holds a record.
  int last = s.rbegin()->first;
  // Slot 0 is not filled. Drawings already present are left alone, and as only keys below last are
  // added, the highest slot stays the same.
  for (int k = 1; k <= last; ++k)
    if (!s.count(k)) s[k] = small_placeholder();
  return s;
}

}  // namespace content
