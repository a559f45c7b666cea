// The kind tables' build checks refuse each fault they name: tables made from the game's own with one fault each, checked at build time.
#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

#include "brellies/core/bpickupkinds.h"
#include "brellies/core/bshipkinds.h"
#include "brellies/core/btilekinds.h"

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

constexpr size_t ship_row_of(ShipFamily f) {
  for (size_t i = 0; i < std::size(kShipKinds); ++i)
    if (kShipKinds[i].family == f) return i;
  return 0;
}
constexpr size_t kDiver = ship_row_of(ShipFamily::Diving), kTumbler = ship_row_of(ShipFamily::Tumbling),
                 kDrifter = ship_row_of(ShipFamily::Drifting), kHunter = ship_row_of(ShipFamily::Hunting);

template <class Change>
constexpr kind_rows::Fault ship_slots(Change change) {
  const auto t = changed(kShipKinds, change);
  return ship_table::slot_fault(t);
}
template <class Change>
constexpr kind_rows::Fault ship_waves(Change change) {
  const auto t = changed(kShipKinds, change);
  return ship_table::wave_fault(t);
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

// The column waves run from 1 without a gap, one row each.
static_assert(refused(ship_waves([](auto& t) { t[kTumbler].wave = 0; }), "a column wave that sends no ship"));
static_assert(refused(ship_waves([](auto& t) { t[kHunter].wave = t[kDrifter].wave; }),
                      "a column wave that sends two ships"));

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
  const auto t = changed(kPickupKinds, change);
  return pickup_table::power_up_fault(t);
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

// A tile's debris and dust name a set of the sheet or a recoloured one by its first image.
constexpr size_t tile_row_of(MZINTEGER kind) {
  for (size_t i = 0; i < std::size(kTileKinds); ++i)
    if (kTileKinds[i].kind == kind) return i;
  return 0;
}
template <class Change>
constexpr kind_rows::Fault tile_particles(Change change) {
  const auto t = changed(kTileKinds, change);
  return tile_table::particle_fault(t);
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
static_assert(!tile_particles([](auto& t) { t[kSolid].debris = KIND_RECOLOURED_DUST - KIND_DEBRIS_PIECES; }));
static_assert(!tile_particles([](auto& t) { t[kSolid].dust = KIND_RECOLOURED_LAST - 2; }));

}  // namespace
}  // namespace gameobjects
