// The kind tables' build checks refuse each fault they name: small tables and the game's own with one fault each, checked at build time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"
#include "brellies/objects/bshots.h"
#include "content/ship_art.h"
#include "tests/support/temp_dir.h"

namespace gameobjects {
namespace {

// Whether a check refused its table with WORDS.
constexpr bool refused(kind_rows::Fault fault, std::string_view words) { return fault && std::string_view(fault) == words; }

// The game's table of ROWS with CHANGE made to it.
template <class Row, size_t N, class Change>
constexpr std::array<Row, N> changed(const Row (&rows)[N], Change change) {
  std::array<Row, N> t{};
  for (size_t i = 0; i < N; ++i) t[i] = rows[i];
  change(t);
  return t;
}
// CHECK's verdict on the game's table of ROWS with CHANGE made to it.
template <class Row, size_t N, class Change>
constexpr kind_rows::Fault verdict(kind_rows::Fault (*check)(std::span<const Row>), const Row (&rows)[N], Change change) {
  const auto t = changed(rows, change);
  return check(t);
}

// What every kind table's rows share: a kind of its own, a legend character and a palette place
// of its own, palette columns without gaps.
struct Row {
  MZINTEGER kind = 0;
  char legend = 0;
  PalettePlace palette = {};
};
template <size_t N>
constexpr kind_rows::Fault rows(const Row (&t)[N]) {
  return kind_rows::row_fault(t);
}
static_assert(!kind_rows::row_fault(kPickupKinds) && !kind_rows::row_fault(kTileKinds) &&
              !kind_rows::row_fault(kShipKinds));
static_assert(!rows({{0, 'a', {0, 0}}, {1, 'b', {0, 1}}, {2, 'c', {1, 0}}}));
// No legend character and no palette place (column -1) are no one's.
static_assert(!rows({{0, 0, {0, 0}}, {1, 0, {-1, -1}}, {2, 0, {-1, -1}}}));
static_assert(refused(rows({{-1, 'a', {0, 0}}}), "a negative kind"));
static_assert(refused(rows({{5, 'a', {0, 0}}, {5, 'b', {0, 1}}}), "two rows of one kind"));
static_assert(refused(rows({{5, 'a', {0, 0}}, {6, 'a', {0, 1}}}), "two kinds with one legend character"));
static_assert(refused(rows({{5, 'a', {0, 0}}, {6, 'b', {0, 0}}}), "two kinds in one palette place"));
static_assert(refused(rows({{5, 'a', {0, 0}}, {6, 'b', {0, 2}}}), "a gap in a palette column"));
static_assert(refused(rows({{5, 'a', {0, 0}}, {6, 'b', {1, 1}}}), "a gap in a palette column"));

// No sprite slot has two uses: the game's uses, and each with one more use on one slot.
static_assert(!slot_use_fault(kSlotUses));
template <size_t N>
constexpr kind_rows::Fault uses_with(const SlotRange (&more)[N]) {
  std::array<std::span<const SlotRange>, std::size(kSlotUses) + 1> uses{};
  std::copy(std::begin(kSlotUses), std::end(kSlotUses), uses.begin());
  uses.back() = more;
  return slot_use_fault(uses);
}
// A pickup's, a tile's, a dust set's three frames, a debris set's last piece, a fixed image's,
// a hue variant's and a recoloured particle's slot; then slots of none.
constexpr MZINTEGER kUsedSlots[] = {KIND_PICKUP_LAST, KIND_PICKUP2_FIRST, TILE_COLOURED_LAST, 64, 65, 66,
                                    KIND_DEBRIS_SETS[0] + KIND_DEBRIS_PIECES - 1, KIND_MISSILE_LAST,
                                    KIND_HUE_VARIANTS_LAST, KIND_RECOLOURED_LAST};
static_assert(std::ranges::all_of(kUsedSlots, [](MZINTEGER k) {
  const SlotRange one[] = {{k, k}};
  return refused(uses_with(one), "a sprite slot given to two uses");
}));
static_assert(!uses_with({{145, 145}, {KIND_PICKUP2_LAST + 1, KIND_PICKUP2_LAST + 2}}));
static_assert(refused(uses_with({{KIND_HUE_VARIANTS_FIRST - 5, KIND_HUE_VARIANTS_FIRST}}),
                      "a sprite slot given to two uses"));

// No kind in two target rows.
constexpr TargetRow kTargetsApart[] = {{.first = 121, .last = 122}, {.first = 57, .last = 57}, {.first = 123, .last = 130}};
static_assert(!target_fault(kTargetsApart));
constexpr TargetRow kTargetsOnOneKind[] = {{.first = 121, .last = 122}, {.first = 57, .last = 57}, {.first = 122, .last = 130}};
static_assert(refused(target_fault(kTargetsOnOneKind), "two target rows over one kind"));
constexpr TargetRow kTargetInsideAnother[] = {{.first = 125, .last = 125}, {.first = 121, .last = 130}};
static_assert(refused(target_fault(kTargetInsideAnother), "two target rows over one kind"));

constexpr size_t ship_row_of(ShipFamily f) {
  for (size_t i = 0; i < std::size(kShipKinds); ++i)
    if (kShipKinds[i].family == f) return i;
  return 0;
}
constexpr size_t kDiver = ship_row_of(ShipFamily::Diving), kTumbler = ship_row_of(ShipFamily::Tumbling),
                 kDrifter = ship_row_of(ShipFamily::Drifting), kHunter = ship_row_of(ShipFamily::Hunting);

template <class Change>
constexpr kind_rows::Fault ship_slots(Change change) {
  return verdict(ship_table::slot_fault, kShipKinds, change);
}
template <class Change>
constexpr kind_rows::Fault ship_waves(Change change) {
  return verdict(ship_table::wave_fault, kShipKinds, change);
}

// The game's tables pass.
static_assert(!ship_slots([](auto&) {}) && !ship_waves([](auto&) {}));

// A ship's images, the tilts of a diving ship, its hue variants, on a slot of another use.
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = 146, t[kTumbler].last = 147; }),
                      "a ship image on a particle's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = KIND_EXPLOSION, t[kTumbler].last = KIND_EXPLOSION + 9; }),
                      "a ship image on a fixed image's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kDiver].kind = t[kDiver].last = KIND_PADDLE; }),
                      "a ship image on a fixed image's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kDiver].kind = t[kDiver].last = KIND_DUCK_ROW1; }),
                      "a ship image on a fixed image's slot"));
// Its kind is free; its tilts lie over the laser, or over the dust of slots 136 to 138.
static_assert(refused(ship_slots([](auto& t) { t[kDiver].kind = t[kDiver].last = KIND_LASER - 2; }),
                      "a ship image on a fixed image's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kDiver].kind = t[kDiver].last = 143; }),
                      "a ship image on a particle's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kHunter].kind = KIND_RED_KEY, t[kHunter].last = KIND_RED_KEY + 3; }),
                      "a ship image on a pickup's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = TILE_THREE_HIT1, t[kTumbler].last = TILE_THREE_HIT1; }),
                      "a ship image on a tile's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = 905, t[kTumbler].last = 906; }),
                      "a ship image on a slot filled at run time"));
static_assert(refused(ship_slots([](auto& t) { t[kDrifter].images.variants = KIND_PICKUP_FIRST; }),
                      "a ship row's hue variants outside the hue variant slots"));
static_assert(refused(ship_slots([](auto& t) { t[kDrifter].images.variants = KIND_HUE_VARIANTS_LAST - 3; }),
                      "a ship row's hue variants outside the hue variant slots"));
// Two rows on one image (so two target rows over one kind) or on one hue variant.
static_assert(refused(ship_slots([](auto& t) { t[kHunter].kind = t[kDrifter].last; }), "two ship rows on one image"));
static_assert(refused(ship_slots([](auto& t) { t[kHunter].images.right = t[kDrifter].kind; }),
                      "two ship rows on one image"));
static_assert(refused(ship_slots([](auto& t) {
                        t[kHunter].start.hues = 2;
                        t[kHunter].images.variants = t[kDrifter].images.variants + 10;
                      }),
                      "two ship rows on one hue variant"));

// A hunter's second image facing either side on a particle's slot, its first on a free one.
static_assert(refused(ship_slots([](auto& t) { t[kHunter].images.right = 145; }), "a ship image on a particle's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kHunter].images.left = 145; }), "a ship image on a particle's slot"));
// A ship on a dust set's second frame or its third.
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = t[kTumbler].last = 147; }),
                      "a ship image on a particle's slot"));
static_assert(refused(ship_slots([](auto& t) { t[kTumbler].kind = t[kTumbler].last = 148; }),
                      "a ship image on a particle's slot"));

// The column waves run from 1 without a gap, one row each, none negative.
static_assert(refused(ship_waves([](auto& t) { t[kHunter].wave = -1; }), "a ship row with a negative column wave"));
static_assert(refused(ship_waves([](auto& t) { t[kTumbler].wave = 0; }), "a column wave that sends no ship"));
static_assert(refused(ship_waves([](auto& t) { t[kHunter].wave = t[kDrifter].wave; }),
                      "a column wave that sends two ships"));

// Every ship row has its drawing in the sprite tool's table, one of its own, and every drawing a row.
constexpr auto kArtOfEachRow = [] {
  std::array<content::ShipArt, std::size(kShipKinds)> art{};
  for (size_t i = 0; i < art.size(); ++i) art[i].kind = kShipKinds[i].kind;
  return art;
}();
// The game's ship rows with a drawing each and one drawing more, of kind MORE.
constexpr kind_rows::Fault ship_art_with(MZINTEGER more) {
  std::array<content::ShipArt, std::size(kShipKinds) + 1> art{};
  std::copy(kArtOfEachRow.begin(), kArtOfEachRow.end(), art.begin());
  art.back().kind = more;
  return content::ship_art_fault(kShipKinds, art);
}
template <class Change>
constexpr kind_rows::Fault ship_art_of_changed_rows(Change change) {
  const auto t = changed(kShipKinds, change);
  return content::ship_art_fault(t, kArtOfEachRow);
}
static_assert(!content::ship_art_fault(kShipKinds, kArtOfEachRow));
constexpr ShipKind kTwoShips[] = {{.kind = 5}, {.kind = 9}};
constexpr content::ShipArt kTwoDrawingsTheOtherWayRound[] = {{.kind = 9}, {.kind = 5}};
static_assert(!content::ship_art_fault(kTwoShips, kTwoDrawingsTheOtherWayRound));
// A row's drawing left out, a row whose kind no drawing has, a drawing of no row, two of one row.
static_assert(refused(content::ship_art_fault(kShipKinds, std::span(kArtOfEachRow).first(kArtOfEachRow.size() - 1)),
                      "a ship row without its own images in kShipArt"));
static_assert(refused(content::ship_art_fault(kTwoShips, std::span(kTwoDrawingsTheOtherWayRound).first(1)),
                      "a ship row without its own images in kShipArt"));
static_assert(refused(ship_art_of_changed_rows([](auto& t) { t[kHunter].kind = KIND_SHIPS2_LAST; }),
                      "a ship row without its own images in kShipArt"));
static_assert(refused(ship_art_with(KIND_SHIPS2_LAST), "a ship drawing in kShipArt for no row of the ship table"));
static_assert(refused(content::ship_art_fault(std::span(kTwoShips).first(1), kTwoDrawingsTheOtherWayRound),
                      "a ship drawing in kShipArt for no row of the ship table"));
static_assert(refused(ship_art_with(kShipKinds[kTumbler].kind), "a ship row with two drawings in kShipArt"));

// A timed power-up's flag, timer and duration: each there, each its own.
constexpr size_t pickup_row_of(MZINTEGER kind) {
  for (size_t i = 0; i < std::size(kPickupKinds); ++i)
    if (kPickupKinds[i].kind == kind) return i;
  return 0;
}
constexpr size_t kHeat = pickup_row_of(KIND_HEAT), kRapid = pickup_row_of(KIND_RAPID_FIRE),
                 kPoints = pickup_row_of(KIND_POINTS);
template <class Change>
constexpr kind_rows::Fault power_ups(Change change) {
  return verdict(pickup_table::power_up_fault, kPickupKinds, change);
}
static_assert(!power_ups([](auto&) {}));
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.flag = nullptr; }), "a timed power-up without its flag"));
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.timer = nullptr; }),
                      "a timed power-up without its timer"));
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.duration = nullptr; }),
                      "a timed power-up without its duration"));
static_assert(refused(power_ups([](auto& t) { t[kRapid].power_up.flag = &FLAMEMODE; }), "two timed power-ups on one flag"));
static_assert(refused(power_ups([](auto& t) { t[kRapid].power_up.timer = &FLAMETIMER; }),
                      "two timed power-ups on one timer"));
static_assert(refused(power_ups([](auto& t) { t[kRapid].power_up.duration = &FLAMETIME; }),
                      "two timed power-ups on one duration"));
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.seconds = 0; }),
                      "a power-up's flag, timer or duration on a row without its seconds"));
static_assert(refused(power_ups([](auto& t) { t[kPoints].power_up.seconds = 10; }), "a timed power-up without its flag"));

// A pickup's row in the pickup slots; its code and its extra games' drop draws no other row's.
constexpr size_t kFreeze = pickup_row_of(KIND_FREEZE_ENEMIES), kMultiball = pickup_row_of(KIND_MULTIBALL),
                 kBigPoints = pickup_row_of(KIND_BIG_POINTS);
template <class Change>
constexpr kind_rows::Fault pickups(Change change) {
  return verdict(pickup_table::pickup_fault, kPickupKinds, change);
}
static_assert(!pickups([](auto&) {}));
constexpr MZINTEGER kOffPickupSlots[] = {KIND_PICKUP_FIRST - 1, KIND_PICKUP_LAST + 1, KIND_PICKUP2_FIRST - 1,
                                         KIND_PICKUP2_LAST + 1, -1};
static_assert(std::ranges::all_of(kOffPickupSlots, [](MZINTEGER k) {
  return refused(pickups([k](auto& t) { t[kBigPoints].kind = k; }), "a pickup row outside the pickup slots");
}));
static_assert(!pickups([](auto& t) { t[kBigPoints].kind = KIND_PICKUP2_LAST; }));
static_assert(refused(pickups([](auto& t) { t[kRapid].code = t[kHeat].code; }), "two pickups with one floating-text code"));
static_assert(refused(pickups([](auto& t) { t[kBigPoints].code = t[kHeat].code; }),
                      "two pickups with one floating-text code"));
static_assert(!pickups([](auto& t) { t[kHeat].code = 0; }));
// Points drops on draws 10 to 19.
static_assert(refused(pickups([](auto& t) { t[kHeat].extra_drop = {19, 19}; }), "two pickups dropped on one draw"));
static_assert(refused(pickups([](auto& t) { t[kHeat].extra_drop = {5, 10}; }), "two pickups dropped on one draw"));
static_assert(refused(pickups([](auto& t) { t[kHeat].extra_drop = {12, 14}; }), "two pickups dropped on one draw"));
static_assert(!pickups([](auto& t) { t[kHeat].extra_drop = {20, 20}; }));

// A status line's place is one row's, but where two rows both share it.
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.status_y = t[kRapid].power_up.status_y; }),
                      "two timed power-ups on one status line"));
static_assert(refused(power_ups([](auto& t) { t[kMultiball].power_up.status_shared = false; }),
                      "two timed power-ups on one status line"));
static_assert(refused(power_ups([](auto& t) { t[kHeat].power_up.status_y = t[kFreeze].power_up.status_y; }),
                      "two timed power-ups on one status line"));
static_assert(!power_ups([](auto& t) {
  t[kMultiball].power_up.status_y = t[kHeat].power_up.status_y;
  t[kMultiball].power_up.status_shared = false;
  t[kHeat].power_up.status_y = t[kFreeze].power_up.status_y;
  t[kHeat].power_up.status_shared = true;
}));
// Two rows share a place at most, however many mark it shared.
static_assert(refused(power_ups([](auto& t) {
                        t[kHeat].power_up.status_y = t[kFreeze].power_up.status_y;
                        t[kHeat].power_up.status_shared = true;
                      }),
                      "three timed power-ups on one status line"));

// A tile's debris and dust name a set of the sheet or a recoloured one by its first image.
constexpr size_t tile_row_of(MZINTEGER kind) {
  for (size_t i = 0; i < std::size(kTileKinds); ++i)
    if (kTileKinds[i].kind == kind) return i;
  return 0;
}
template <class Change>
constexpr kind_rows::Fault tile_particles(Change change) {
  return verdict(tile_table::tile_fault, kTileKinds, change);
}
constexpr size_t kSolid = tile_row_of(TILE_SOLID);
static_assert(!tile_particles([](auto&) {}));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].debris = int(std::size(KIND_DEBRIS_SETS)); }),
                      "a tile row whose debris names no debris set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].debris = KIND_RECOLOURED_DEBRIS + 1; }),
                      "a tile row whose debris names no debris set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].debris = KIND_RECOLOURED_DUST; }),
                      "a tile row whose debris names no debris set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].dust = int(std::size(KIND_DUST_SETS)); }),
                      "a tile row whose dust names no dust set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].dust = KIND_RECOLOURED_LAST; }),
                      "a tile row whose dust names no dust set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].dust = KIND_RECOLOURED_LAST + 1; }),
                      "a tile row whose dust names no dust set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].dust = KIND_RECOLOURED_DUST - KIND_DUST_FRAMES; }),
                      "a tile row whose dust names no dust set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].dust = -2; }), "a tile row whose dust names no dust set"));
static_assert(refused(tile_particles([](auto& t) { t[kSolid].debris = -2; }),
                      "a tile row whose debris names no debris set"));
static_assert(!tile_particles([](auto& t) { t[kSolid].debris = KIND_RECOLOURED_DUST - KIND_DEBRIS_PIECES; }));
static_assert(!tile_particles([](auto& t) { t[kSolid].dust = KIND_RECOLOURED_LAST - 2; }));

// Every tile row but the empty cell's in the tile slots.
constexpr MZINTEGER kOffTileSlots[] = {15, 32, 102, 119, 173, 190, TILE_COLOURED_FIRST - 1, TILE_COLOURED_LAST + 1};
static_assert(std::ranges::all_of(kOffTileSlots, [](MZINTEGER k) {
  return refused(tile_particles([k](auto& t) { t[kSolid].kind = k; }), "a tile row outside the tile slots");
}));
static_assert(!tile_particles([](auto& t) { t[kSolid].kind = TILE_COLOURED_LAST; }));

// The compiler's output and its exit status on a source of the test's own.
struct Compiled {
  bool ok = false;
  std::string output;
};
Compiled compile(const std::string& source) {
  std::string cxx = "c++";
  std::ifstream cache(BRELLIES_BINARY_DIR "/CMakeCache.txt");
  for (std::string line; std::getline(cache, line);)
    if (line.starts_with("CMAKE_CXX_COMPILER:")) cxx = line.substr(line.find('=') + 1);
  TempDir dir;
  const std::string file = (dir.path() / "table.cpp").string();
  std::ofstream(file) << source;
  // The compiler's own processor time bounds it, however busy the machine.
  const std::string cmd = "prlimit --cpu=120 '" + cxx + "' -std=c++20 -fsyntax-only -I'" BRELLIES_SOURCE_DIR "' '" +
                          file + "' 2>&1";
  Compiled c;
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return c;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, out)) > 0;) c.output.append(buf, n);
  c.ok = pclose(out) == 0;
  return c;
}

// A table check's fault stops the build with its words where the table is checked through accepted<>.
TEST(KindChecks, AFaultStopsTheBuildWithItsWords) {
  const auto table = [](const char* second_kind) {
    return std::string("#include \"brellies/core/bkindrows.h\"\n"
                       "struct Row { int kind; char legend; PalettePlace palette; };\n"
                       "constexpr Row kRows[] = {{5, 'a', {0, 0}}, {") +
           second_kind + ", 'b', {0, 1}}};\nstatic_assert(kind_rows::accepted<kind_rows::row_fault(kRows)>::value);\n";
  };
  const Compiled apart = compile(table("6"));
  EXPECT_TRUE(apart.ok) << apart.output;
  const Compiled clash = compile(table("5"));
  EXPECT_FALSE(clash.ok);
  EXPECT_NE(clash.output.find("two rows of one kind"), std::string::npos) << clash.output;
}

}  // namespace
}  // namespace gameobjects
