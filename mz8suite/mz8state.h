// Unit state: each unit's globals recorded with their start values, and the media library's one reset.
#pragma once

#include <functional>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

// How a unit joins its library's reset (from its first line):
//
//   1. Define each global with its start value, once, at its definition:
//        MZINTEGER QFOO = 3;
//        MZSTRING QBAR = "ready";
//   2. After the definitions, list them in one registration object of the unit
//      (in an unnamed namespace), naming the library's registry:
//        const UnitState foo_state(mz8suite_units(), QFOO, QBAR);
//      The toolkit's units name quelso2_units() (quelso2/qreset.h) instead.
//   3. A unit that owns more than values (objects to close or free, handlers to
//      take back) also registers its own step:
//        const UnitReset foo_teardown(mz8suite_units(), foo_close_everything);
//
// The registration records the values the globals hold when the program starts;
// the library's reset (mz8suite_reset(), quelso2_reset()) first runs every
// unit's step in the order the units registered, then frees what is left on the
// program-end list (MZ8TERMINATION), then assigns every recorded start value
// back. A unit's own start-up that must bring its globals back to their start
// values calls restore() on its registration rather than writing them again.
//
// Copyable globals only (arrays of them too). Links to upper layers set at start
// (hook variables the toolkit fills) are listed like any other value, and the
// upper layer sets them again after its own reset.

class UnitRegistry {
 public:
  void add_values(std::function<void()> restore) { restores_.push_back(std::move(restore)); }
  void add_step(void (*step)()) { steps_.push_back(step); }
  // The steps, then the program-end list when free_objects, then the values.
  void reset(bool free_objects) const;

 private:
  std::vector<void (*)()> steps_;
  std::vector<std::function<void()>> restores_;
};

namespace mz8state_detail {

// A function that puts var back to the value it holds now.
template <class T>
std::function<void()> restorer(T& var) {
  if constexpr (std::is_array_v<T>) {
    static_assert(std::rank_v<T> == 1, "list the rows of a table of tables");
    using E = std::remove_extent_t<T>;
    std::vector<E> start(std::begin(var), std::end(var));
    return [&var, start = std::move(start)] { std::copy(start.begin(), start.end(), std::begin(var)); };
  } else {
    return [&var, start = var] { var = start; };
  }
}

}  // namespace mz8state_detail

// The start values of a group of one unit's globals.
class UnitState {
 public:
  template <class... T>
  explicit UnitState(UnitRegistry& registry, T&... vars)
      : restore_{mz8state_detail::restorer(vars)...} {
    registry.add_values([this] { restore(); });
  }
  UnitState(const UnitState&) = delete;
  UnitState& operator=(const UnitState&) = delete;

  // Puts this group's globals back to their start values.
  void restore() const {
    for (const auto& r : restore_) r();
  }

 private:
  std::vector<std::function<void()>> restore_;
};

// A unit's own reset step, run before any value is put back.
struct UnitReset {
  UnitReset(UnitRegistry& registry, void (*step)()) { registry.add_step(step); }
};

// The media library's registry, and its one reset of all its units' state.
UnitRegistry& mz8suite_units();
void mz8suite_reset();
