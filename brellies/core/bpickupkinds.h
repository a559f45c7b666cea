// The pickup kinds in one table, a row a kind: names, floating text, legend character, palette place, random draw, the level end's wait, the extra games' drop, and for a timed power-up its flag, timer, durations and status line.
// To add a kind: give it a slot of kPickupSlots (bkinds.h) that no row below takes and its row
// below, with a free legend character and palette place (and a free code if its name shows);
// draw its image in content/game_sprites.cpp (pickup_art; a slot it does not name is a gem); a
// new effect of a catch is its case in the pickups' code. A timed power-up needs besides its
// own flag, timer and duration: their globals declared below and defined in bpickupkinds.cpp, the
// flag and the duration in its power_ups_state, the duration's start value by seconds_of, and a
// free place for its status line (status_y; two rows may share one, both status_shared). A palette
// place that makes a column longer or adds one changes the palette's size, which the editor's
// palette test writes out. A timed power-up, or a kind a level's end waits for, changes the facts
// PickupRows.HoldTheGamesValuesWrittenOut writes out (tests/gameplay/test_pickupkinds.cpp), and a
// kind drawn at random the random pickup's draw Tiles.RandomPickupNeverInstantDeath writes out
// (tests/gamerules/test_tiles.cpp). The build checks the rest.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "brellies/core/bkindrows.h"
#include "brellies/core/bkinds.h"
#include "mz8suite/mz8types.h"

class TTIMER;

// The power-up flags, 1 while the power-up lasts: heat, explosives, multiball, rapid fire,
// freeze enemies, missiles and the safety line.
extern MZINTEGER FLAMEMODE, EXPLOSIVEMODE, MULTIMODE, RAPIDMODE, FREEZEMODE, MISSILEMODE, SAFETYMODE;
// The power-ups' stopwatches, restarted by a catch (made on first use when the program has not
// made them).
extern TTIMER *FLAMETIMER, *RAPIDTIMER, *FREEZETIMER, *EXPLOSIVETIMER, *MISSILETIMER, *SAFETYTIMER,
    *PADDLESIZETIMER, *MULTITIMER;
// Durations in seconds of the timed power-ups, set by mode at each level's start.
extern MZINTEGER FLAMETIME, RAPIDTIME, FREEZETIME, MULTITIME, EXPLOSIVETIME, MISSILETIME, SAFETYTIME,
    PADDLESIZETIME;
// The paddle's width, the play state's: Size Up is on while it is the big width.
extern MZINTEGER PADDLESIZE;

// A timed power-up: its flag holds ON from the catch until its timer has run its duration and a
// second, then OFF again.
struct PowerUp {
  MZINTEGER* flag = nullptr;  // nullptr for a pickup that is no timed power-up
  MZINTEGER on = 1, off = 0;
  TTIMER** timer = nullptr;
  MZINTEGER* duration = nullptr;  // the level's duration, one of the two below
  MZINTEGER seconds = 0;          // in the games with balls; 0: no timed power-up
  MZINTEGER extra_seconds = 0;    // in the extra games
  const char* status = "";        // its status line while it lasts, the seconds left after it
  MZINTEGER status_y = 0;
  bool status_shared = false;     // its line's place is one other's too, the later row's line drawn over
};

// The extra games drop the pickup from the top of the screen when their draw lies from first to
// last (only in the invasion game with the paddle when paddle_only).
struct ExtraDrop {
  MZINTEGER first = -1, last = -1;  // -1: never dropped
  bool paddle_only = false;
};

struct PickupKind {
  MZINTEGER kind = 0;  // the value of a SPOT2 cell, the kind of its falling object and the slot of its image
  const char* name = "";                // its name on screen; "" none
  const char* name_extras = nullptr;    // its name in the extra games with ships, when it differs
  MZINTEGER code = 0;    // the value of a floating text that shows the name (negative); 0: none
  MZINTEGER points = 0;  // the floating text of its catch: these points (times the level's unit) ...
  bool silent = false;   // ... else its name, unless it is silent
  char legend = 0;       // its character in the level source's pickup grids; 0: none
  PalettePlace palette = {};
  bool drawn_at_random = false;  // a random pickup may turn into it
  bool awaited = false;          // a level's end waits for its fall
  bool outlasts_level = false;   // a level's end leaves it falling (the others it clears)
  PowerUp power_up = {};
  ExtraDrop extra_drop = {};
};

// Every kind a pickup cell may hold. The power-ups come first, in the order they are switched off
// and their status lines drawn; each catch's effect beyond the row is the pickups' code.
inline constexpr PickupKind kPickupKinds[] = {
    {.kind = KIND_HEAT, .name = "Heat", .code = -1, .legend = 'h', .palette = {0, 3}, .drawn_at_random = true,
     .power_up = {.flag = &FLAMEMODE, .timer = &FLAMETIMER, .duration = &FLAMETIME, .seconds = 10,
                  .extra_seconds = 10, .status = "HEAT ", .status_y = 400}},
    {.kind = KIND_RAPID_FIRE, .name = "Rapid Fire", .code = -8, .legend = 'F', .palette = {1, 1},
     .drawn_at_random = true,
     .power_up = {.flag = &RAPIDMODE, .timer = &RAPIDTIMER, .duration = &RAPIDTIME, .seconds = 60,
                  .extra_seconds = 15, .status = "RAPID FIRE ", .status_y = 355},
     .extra_drop = {0, 0, true}},
    // Freeze Enemies and Multiball show their status lines in one place: with both on, Multiball's
    // line is drawn over Freeze Enemies'.
    {.kind = KIND_FREEZE_ENEMIES, .name = "Freeze Enemies", .code = -6, .legend = 'z', .palette = {0, 6},
     .drawn_at_random = true,
     .power_up = {.flag = &FREEZEMODE, .timer = &FREEZETIMER, .duration = &FREEZETIME, .seconds = 30,
                  .extra_seconds = 10, .status = "FREEZE ENEMIES ", .status_y = 415,
                  .status_shared = true},
     .extra_drop = {1, 2}},
    {.kind = KIND_MULTIBALL, .name = "Multiball", .code = -2, .legend = 'm', .palette = {0, 1},
     .drawn_at_random = true,
     .power_up = {.flag = &MULTIMODE, .timer = &MULTITIMER, .duration = &MULTITIME, .seconds = 15,
                  .extra_seconds = 15, .status = "MULTIPLIER ", .status_y = 415,
                  .status_shared = true}},
    {.kind = KIND_EXPLOSIVES, .name = "Explosives", .code = -10, .legend = 'X', .palette = {1, 4},
     .drawn_at_random = true,
     .power_up = {.flag = &EXPLOSIVEMODE, .timer = &EXPLOSIVETIMER, .duration = &EXPLOSIVETIME, .seconds = 10,
                  .extra_seconds = 10, .status = "EXPLOSIVES ", .status_y = 340}},
    {.kind = KIND_MISSILES, .name = "Missiles", .code = -7, .legend = 'M', .palette = {1, 0},
     .drawn_at_random = true,
     .power_up = {.flag = &MISSILEMODE, .timer = &MISSILETIMER, .duration = &MISSILETIME, .seconds = 10,
                  .extra_seconds = 10, .status = "MISSILES ", .status_y = 430}},
    {.kind = KIND_SAFETY, .name = "Safety", .code = -5, .legend = 'f', .palette = {0, 5}, .drawn_at_random = true,
     .power_up = {.flag = &SAFETYMODE, .timer = &SAFETYTIMER, .duration = &SAFETYTIME, .seconds = 30,
                  .extra_seconds = 30, .status = "SAFETY ", .status_y = 370}},
    {.kind = KIND_SIZE_UP, .name = "Size Up", .code = -3, .legend = 's', .palette = {0, 2}, .drawn_at_random = true,
     .power_up = {.flag = &PADDLESIZE, .on = 120, .off = 80, .timer = &PADDLESIZETIMER,
                  .duration = &PADDLESIZETIME, .seconds = 60, .extra_seconds = 20, .status = "SIZE UP ",
                  .status_y = 385},
     .extra_drop = {130, 130, true}},
    {.kind = KIND_POINTS, .points = 10, .legend = '$', .palette = {0, 0}, .drawn_at_random = true, .awaited = true,
     .extra_drop = {10, 19}},
    {.kind = KIND_INSTANT_DEATH, .name = "Instant Death", .code = -4, .silent = true, .legend = '!',
     .palette = {0, 4}, .extra_drop = {150, 152}},
    {.kind = KIND_EXTRA_LIFE, .name = "Extra Brelly", .name_extras = "Extra Life", .code = -9, .legend = '+',
     .palette = {1, 2}, .drawn_at_random = true, .awaited = true, .extra_drop = {160, 160}},
    {.kind = KIND_RANDOM_PICKUP, .legend = '?', .palette = {1, 3}, .awaited = true},
    {.kind = KIND_BIG_POINTS, .points = 20, .legend = 'W', .palette = {1, 5}, .drawn_at_random = true,
     .awaited = true, .extra_drop = {170, 175}},
    {.kind = KIND_RED_KEY, .name = "Red Key", .code = -11, .legend = 'r', .palette = {2, 0},
     .outlasts_level = true},
    {.kind = KIND_GREEN_KEY, .name = "Green Key", .code = -12, .legend = 'g', .palette = {2, 1},
     .outlasts_level = true},
    {.kind = KIND_BLUE_KEY, .name = "Blue Key", .code = -13, .legend = 'b', .palette = {2, 2},
     .outlasts_level = true},
};
static_assert(kind_rows::accepted<kind_rows::row_fault(kPickupKinds)>::value);

namespace pickup_table {

template <class Test>
constexpr size_t count(Test test) {
  size_t n = 0;
  for (const PickupKind& p : kPickupKinds) n += test(p) ? 1 : 0;
  return n;
}
// By its duration, not its flag's address: with the sanitizers' null-pointer checks the compiler
// takes no address comparison as a constant.
constexpr bool timed(const PickupKind& p) { return p.power_up.seconds > 0; }
constexpr bool drawn(const PickupKind& p) { return p.drawn_at_random; }

constexpr std::array<const PickupKind*, count(timed)> make_power_ups() {
  std::array<const PickupKind*, count(timed)> rows{};
  size_t n = 0;
  for (const PickupKind& p : kPickupKinds)
    if (timed(p)) rows[n++] = &p;
  return rows;
}

// The kinds a random pickup draws from, by kind.
constexpr std::array<MZINTEGER, count(drawn)> make_random_draw() {
  std::array<MZINTEGER, count(drawn)> kinds{};
  size_t n = 0;
  for (const PickupKind& p : kPickupKinds)
    if (drawn(p)) kinds[n++] = p.kind;
  for (size_t i = 1; i < n; ++i)
    for (size_t j = i; j > 0 && kinds[j - 1] > kinds[j]; --j) {
      const MZINTEGER k = kinds[j];
      kinds[j] = kinds[j - 1];
      kinds[j - 1] = k;
    }
  return kinds;
}

// Every row lies in the pickup slots, and a floating-text code or an extra games' drop draw names
// one row at most.
constexpr kind_rows::Fault pickup_fault(std::span<const PickupKind> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const PickupKind& p = rows[i];
    if (!in_slots(kPickupSlots, p.kind)) return "a pickup row outside the pickup slots";
    for (size_t j = 0; j < i; ++j) {
      const PickupKind& q = rows[j];
      if (p.code != 0 && p.code == q.code) return "two pickups with one floating-text code";
      if (p.extra_drop.first >= 0 && q.extra_drop.first >= 0 && p.extra_drop.first <= q.extra_drop.last &&
          q.extra_drop.first <= p.extra_drop.last)
        return "two pickups dropped on one draw";
    }
  }
  return nullptr;
}
static_assert(kind_rows::accepted<pickup_fault(kPickupKinds)>::value);

// A timed power-up row names its flag, its timer and its duration, none another row's, and a place
// of its status line no other row's unless both share it, and no two others'; a row without seconds
// names none of them.
constexpr kind_rows::Fault power_up_fault(std::span<const PickupKind> rows) {
  for (const PickupKind& p : rows) {
    const PowerUp& u = p.power_up;
    if (!timed(p)) {
      if (!kind_rows::same_address(u.flag, nullptr) || !kind_rows::same_address(u.timer, nullptr) ||
          !kind_rows::same_address(u.duration, nullptr))
        return "a power-up's flag, timer or duration on a row without its seconds";
      continue;
    }
    if (kind_rows::same_address(u.flag, nullptr)) return "a timed power-up without its flag";
    if (kind_rows::same_address(u.timer, nullptr)) return "a timed power-up without its timer";
    if (kind_rows::same_address(u.duration, nullptr)) return "a timed power-up without its duration";
    for (const PickupKind& q : rows) {
      if (&p == &q || !timed(q)) continue;
      if (kind_rows::same_address(u.flag, q.power_up.flag)) return "two timed power-ups on one flag";
      if (kind_rows::same_address(u.timer, q.power_up.timer)) return "two timed power-ups on one timer";
      if (kind_rows::same_address(u.duration, q.power_up.duration)) return "two timed power-ups on one duration";
      if (u.status_y == q.power_up.status_y && !(u.status_shared && q.power_up.status_shared))
        return "two timed power-ups on one status line";
    }
    size_t on_its_line = 0;
    for (const PickupKind& q : rows) on_its_line += timed(q) && q.power_up.status_y == u.status_y ? 1 : 0;
    if (on_its_line > 2) return "three timed power-ups on one status line";
  }
  return nullptr;
}
static_assert(kind_rows::accepted<power_up_fault(kPickupKinds)>::value);

}  // namespace pickup_table

// The timed power-ups' rows, in table order.
inline constexpr auto kPowerUps = pickup_table::make_power_ups();
// What a random pickup turns into: the draw r picks kRandomDraw[r].
inline constexpr auto kRandomDraw = pickup_table::make_random_draw();

// The row of a kind; nullptr for a value no row gives.
constexpr const PickupKind* pickup_row(MZINTEGER k) { return kind_rows::find(kPickupKinds, k); }
// The row whose name a floating text of value CODE shows; nullptr for none.
constexpr const PickupKind* pickup_named_by(MZINTEGER code) {
  if (code >= 0) return nullptr;
  for (const PickupKind& p : kPickupKinds)
    if (p.code == code) return &p;
  return nullptr;
}
// The pickups a level's end clears.
constexpr bool cleared_pickup_kind(MZINTEGER k) {
  const PickupKind* p = pickup_row(k);
  return p && !p->outlasts_level;
}
// The pickups whose fall a level's end waits for.
constexpr bool waiting_pickup_kind(MZINTEGER k) {
  const PickupKind* p = pickup_row(k);
  return p && p->awaited;
}

// Every power-up off: each flag back to its off value (the paddle to its small width).
void switch_off_power_ups();
