// Index-addressed singly linked lists of texts (TSTRLIST) and of font records
// (TLOGFONTLIST), each with a reserved node 0 in front that is never counted.
#include "quelso2/qstrlist.h"

#include <cstring>

// Keeps lines of text and font records in chains walked from node 0, so reaching line N takes N
// steps. Node 0 exists from construction on, which lets the setters and CHOPENDOFF start from a
// predecessor without an empty-chain case. Count and chain move together: the setters add missing
// nodes before they raise the count, and the readers rely on a node being there for each line up
// to it.
const char* const STRLIST_PLACEHOLDER =
    "firstStr^.contents - reserved space - this is not part of the document.";

namespace {

TSTRLISTNODE* new_str_node(const MZSTRING& text) { return new TSTRLISTNODE{new MZSTRING(text), nullptr}; }

void free_str_chain(TSTRLISTNODE* n) {
  while (n) {
    TSTRLISTNODE* next = n->NEXT;
    delete n->CONTENTS;
    delete n;
    n = next;
  }
}

}  // namespace

TSTRLIST::TSTRLIST() : FIRSTSTR(new_str_node(MZSTRING(STRLIST_PLACEHOLDER))) {}

TSTRLIST::~TSTRLIST() { free_str_chain(FIRSTSTR); }

TSTRLISTNODE* TSTRLIST::node_at(MZINTEGER line) const {
  if (line <= 0) return FIRSTSTR;
  if (line > STRN) return nullptr;
  TSTRLISTNODE* n = FIRSTSTR;
  for (MZINTEGER i = 0; i < line; ++i) n = n->NEXT;
  return n;
}

void TSTRLIST::SETSTR(MZINTEGER LINE, const MZSTRING& STR) {
  TSTRLISTNODE* n = FIRSTSTR;
  for (MZINTEGER i = 0; i < LINE; ++i) {
    if (!n->NEXT) n->NEXT = new_str_node(MZSTRING());
    n = n->NEXT;
  }
  *n->CONTENTS = STR;
  if (LINE > STRN) STRN = LINE;
}

void TSTRLIST::APPEND(const MZSTRING& STR) {
  if (STRN == 0) {
    SETSTR(1, STR);
    return;
  }
  // With 250 characters in the last line and 10 to add, room is 5: five fill the line and five
  // start line STRN + 1.
  MZSTRING* last = node_at(STRN)->CONTENTS;
  size_t room = MZSTRING::kMax - last->size();
  if (STR.size() <= room) {
    *last += STR;
    return;
  }
  *last += STR.view().substr(0, room);
  SETSTR(STRN + 1, MZSTRING(STR.view().substr(room)));
}

MZSTRING TSTRLIST::GETSTR(MZINTEGER LINE) const {
  TSTRLISTNODE* n = node_at(LINE);
  return n ? *n->CONTENTS : MZSTRING();
}

MZSTRING* TSTRLIST::GETSTRP(MZINTEGER LINE) {
  TSTRLISTNODE* n = node_at(LINE);
  return n ? n->CONTENTS : nullptr;
}

void TSTRLIST::CHOPENDOFF() {
  if (STRN <= 0) return;
  // For a single line this is node 0, which therefore survives the removal.
  TSTRLISTNODE* prev = node_at(STRN - 1);
  free_str_chain(prev->NEXT);
  prev->NEXT = nullptr;
  --STRN;
}

TLOGFONTLIST::TLOGFONTLIST() : FIRSTLOGFONT(new TLOGFONTLISTNODE{}) {}

TLOGFONTLIST::~TLOGFONTLIST() {
  TLOGFONTLISTNODE* n = FIRSTLOGFONT;
  while (n) {
    TLOGFONTLISTNODE* next = n->NEXT;
    delete n;
    n = next;
  }
}

void TLOGFONTLIST::SETVAL(MZINTEGER LINE, const LOGFONT& F) {
  TLOGFONTLISTNODE* n = FIRSTLOGFONT;
  for (MZINTEGER i = 0; i < LINE; ++i) {
    if (!n->NEXT) n->NEXT = new TLOGFONTLISTNODE{};
    n = n->NEXT;
  }
  n->CONTENTS = F;
  if (LINE > LOGFONTN) LOGFONTN = LINE;
}

LOGFONT TLOGFONTLIST::GETVAL(MZINTEGER LINE) const {
  // Past the count there is no node to read: an empty record, not a walk off
  // the end of the chain.
  if (LINE > LOGFONTN) return LOGFONT{};
  TLOGFONTLISTNODE* n = FIRSTLOGFONT;
  for (MZINTEGER i = 0; i < LINE; ++i) n = n->NEXT;
  return n->CONTENTS;
}
