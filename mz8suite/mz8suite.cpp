// Root of the media library: the base class, the automatic-termination list and library versions.
#include "mz8suite/mz8suite.h"

#include <cstdint>
#include <limits>

// Keeps a linked list of objects to delete at program end, and converts versions and integers to
// and from text. MZ8AUTOTERMINATE appends an object and sets its flag bit; the base destructor
// uses that bit to unlink an object deleted earlier. When the last Mz8SuiteLifetime instance is
// destroyed, MZ8TERMINATION deletes the objects still listed.
TTERMINATIONNODE* TERMINATIONLIST = nullptr;

namespace {
int lifetime_count = 0;  // zero before any dynamic initialisation
}

Mz8SuiteLifetime::Mz8SuiteLifetime() {
  // Every unit that includes the header has its own static instance, so only the first one
  // constructed does this work.
  if (lifetime_count++ == 0) {
    TERMINATIONLIST = nullptr;
    MZ8REGISTER("mz8suite", MZ8VERSION(0, 72, 7));
  }
}

Mz8SuiteLifetime::~Mz8SuiteLifetime() {
  if (--lifetime_count == 0) MZ8TERMINATION();
}

TMZCLASS::~TMZCLASS() {
  if (MZFLAGS & MZCLASS_TERMINATE_AUTO) MZ8STOPTERMINATE(this);
}

MZSTRING TMZCLASS::MZDESCRIPTION() { return "Not further defined"; }

MZSTRING mz_description(TMZCLASS* obj) {
  return obj ? obj->MZDESCRIPTION() : MZSTRING("Null Instance Reference!");
}

void MZ8AUTOTERMINATE(TMZCLASS* obj) {
  if (!obj) return;
  obj->MZFLAGS |= MZCLASS_TERMINATE_AUTO;
  auto* node = new TTERMINATIONNODE{obj, nullptr, nullptr};
  if (!TERMINATIONLIST) {
    TERMINATIONLIST = node;
    return;
  }
  TTERMINATIONNODE* tail = TERMINATIONLIST;
  while (tail->next && tail->next != tail) tail = tail->next;
  tail->next = node;
  node->prev = tail;
}

void MZ8STOPTERMINATE(TMZCLASS* obj) {
  if (obj) obj->MZFLAGS &= ~MZCLASS_TERMINATE_AUTO;
  for (TTERMINATIONNODE* n = TERMINATIONLIST; n; n = n->next) {
    if (n->object == obj) {
      if (n->prev) n->prev->next = n->next;
      else TERMINATIONLIST = n->next;
      if (n->next) n->next->prev = n->prev;
      delete n;
      return;
    }
    if (n->next == n) return;
  }
}

void MZ8TERMINATION() {
  // Only the current node must stay valid: a destructor may take other objects
  // off the list (or add new ones at the tail) while we walk.
  for (TTERMINATIONNODE* n = TERMINATIONLIST; n; n = n->next) {
    if (TMZCLASS* obj = n->object) {
      // With the bit cleared, the base destructor does not call MZ8STOPTERMINATE, which could free
      // the node this loop still needs for n->next.
      obj->MZFLAGS &= ~MZCLASS_TERMINATE_AUTO;
      n->object = nullptr;
      delete obj;
    }
    if (n->next == n) break;
  }
  TTERMINATIONNODE* n = TERMINATIONLIST;
  TERMINATIONLIST = nullptr;
  while (n) {
    TTERMINATIONNODE* next = n->next == n ? nullptr : n->next;
    delete n;
    n = next;
  }
}

MZVERSION MZ8VERSION(MZINTEGER major, MZINTEGER minor, MZINTEGER revision) {
  // Major fills bits 24 to 31, minor 8 to 23, revision 0 to 7: 0, 72, 7 gives 72 * 256 + 7 =
  // 18439.
  return (static_cast<MZVERSION>(major) & 0xFF) << 24 | (static_cast<MZVERSION>(minor) & 0xFFFF) << 8 |
         (static_cast<MZVERSION>(revision) & 0xFF);
}

MZSTRING MZ8VERSIONSTR(MZVERSION version) {
  if ((version >> 24) == 0xFF) return "obsolete";
  MZSTRING s = XSTR(static_cast<MZINTEGER>(version >> 24));
  s += ".";
  s += XSTR(static_cast<MZINTEGER>((version >> 8) & 0xFFFF));
  // A zero revision is left out: 1, 2, 0 gives "1.2".
  if (version & 0xFF) {
    s += ".";
    s += XSTR(static_cast<MZINTEGER>(version & 0xFF));
  }
  return s;
}

MZSTRING MZ8REGISTER(const MZSTRING& name, MZVERSION version) {
  return name + " " + MZ8VERSIONSTR(version);
}

MZVERSION MZ8REGISTERFIND(const MZSTRING&) { return 0; }

MZSTRING XSTR(MZINTEGER i) { return MZSTRING(std::to_string(i)); }

MZINTEGER XVAL(const MZSTRING& text) {
  size_t p = 0, n = text.size();
  while (p < n && (text[p] == ' ' || text[p] == '\t')) ++p;
  bool negative = false;
  if (p < n && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  if (p == n) return 0;
  int64_t v = 0;
  for (; p < n; ++p) {
    if (text[p] < '0' || text[p] > '9') return 0;
    v = v * 10 + (text[p] - '0');
    // One above the maximum may pass here so that "-2147483648" survives the sign change; without
    // the minus, the check after the loop returns 0. Leaving early also keeps v from overflowing
    // on long digit strings.
    if (v > int64_t(std::numeric_limits<MZINTEGER>::max()) + 1) return 0;
  }
  if (negative) v = -v;
  if (v > std::numeric_limits<MZINTEGER>::max()) return 0;
  return static_cast<MZINTEGER>(v);
}
