// What the kind tables share: a row's place in the level editor's palette and the build-time checks of a table's rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

// A place in one of the level editor's palettes: its column and its row in the column.
struct PalettePlace {
  int8_t column = -1, row = -1;  // column -1: not offered
};

namespace kind_rows {

// A table check's verdict: nullptr when the table holds, else the words that name its fault.
using Fault = const char*;

// Whether A and B are one address. With the sanitizers' null-pointer checks the compiler takes
// no comparison of two addresses as a constant but that of an address (or nullptr) with itself:
// any other is taken as two addresses, so that a shared or a missing address is found in every build.
constexpr bool same_address(const void* a, const void* b) {
  if (!std::is_constant_evaluated()) return a == b;
  return __builtin_constant_p(a == b) && a == b;
}

// A fault's words as a value a template takes, so that a build stopped by accepted<> shows them.
struct FaultWords {
  char text[120] = {};
  constexpr FaultWords(Fault fault) {
    for (size_t i = 0; fault && fault[i] != 0 && i + 1 < sizeof text; ++i) text[i] = fault[i];
  }
};
// Stops the build where a table's check names a fault: static_assert(accepted<check(table)>::value).
template <FaultWords Words>
struct accepted {
  static_assert(Words.text[0] == 0, "a kind table refused: the words in accepted<FaultWords{...}> above name its fault");
  static constexpr bool value = true;
};

// A negative kind, a kind given twice, a legend character or a palette place used twice, or a
// palette column with a gap: the words of the first such fault of ROWS, nullptr for none.
template <class Row>
constexpr Fault row_fault(std::span<const Row> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& t = rows[i];
    if (t.kind < 0) return "a negative kind";
    for (size_t j = 0; j < i; ++j) {
      const Row& u = rows[j];
      if (t.kind == u.kind) return "two rows of one kind";
      if (t.legend != 0 && t.legend == u.legend) return "two kinds with one legend character";
      if (t.palette.column >= 0 && t.palette.column == u.palette.column && t.palette.row == u.palette.row)
        return "two kinds in one palette place";
    }
    if (t.palette.column >= 0 && t.palette.row > 0) {
      bool above = false;
      for (const Row& u : rows)
        above = above || (u.palette.column == t.palette.column && u.palette.row == t.palette.row - 1);
      if (!above) return "a gap in a palette column";
    }
  }
  return nullptr;
}
template <class Row, size_t N>
constexpr Fault row_fault(const Row (&rows)[N]) {
  return row_fault(std::span<const Row>(rows));
}

// The row of KIND, nullptr for a kind no row gives.
template <class Row, size_t N, class Kind>
constexpr const Row* find(const Row (&rows)[N], Kind kind) {
  for (const Row& r : rows)
    if (r.kind == kind) return &r;
  return nullptr;
}

}  // namespace kind_rows
