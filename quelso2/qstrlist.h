// Index-addressed singly linked lists of texts (TSTRLIST) and of font records
// (TLOGFONTLIST), each with a reserved node 0 in front that is never counted.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"
#include "quelso2/logfont.h"

struct TSTRLISTNODE {
  MZSTRING* CONTENTS;  // one text of at most 255 characters
  TSTRLISTNODE* NEXT;
};

class TSTRLIST {
 public:
  MZINTEGER STRN = 0;                 // number of lines
  TSTRLISTNODE* FIRSTSTR = nullptr;   // node 0

  TSTRLIST();  // CREATE
  virtual ~TSTRLIST();  // DESTROY
  TSTRLIST(const TSTRLIST&) = delete;
  TSTRLIST& operator=(const TSTRLIST&) = delete;

  // Stores STR in line LINE, creating empty lines up to it; LINE <= 0 writes
  // node 0 and leaves the count.
  void SETSTR(MZINTEGER LINE, const MZSTRING& STR);
  // Adds STR to the end of the last line, spilling into a new line past 255.
  void APPEND(const MZSTRING& STR);
  // Line LINE; empty above the count; node 0's placeholder for LINE <= 0.
  MZSTRING GETSTR(MZINTEGER LINE) const;
  // The buffer of line LINE for reading or changing in place; nil above the count.
  MZSTRING* GETSTRP(MZINTEGER LINE);
  // Removes the last line; nothing on an empty list.
  void CHOPENDOFF();

 private:
  TSTRLISTNODE* node_at(MZINTEGER line) const;
};

struct TLOGFONTLISTNODE {
  LOGFONT CONTENTS;
  TLOGFONTLISTNODE* NEXT;
};

class TLOGFONTLIST {
 public:
  MZINTEGER LOGFONTN = 0;
  TLOGFONTLISTNODE* FIRSTLOGFONT = nullptr;

  TLOGFONTLIST();
  virtual ~TLOGFONTLIST();
  TLOGFONTLIST(const TLOGFONTLIST&) = delete;
  TLOGFONTLIST& operator=(const TLOGFONTLIST&) = delete;

  // Stores F in line LINE, creating zero-filled records up to it.
  void SETVAL(MZINTEGER LINE, const LOGFONT& F);
  // The record of line LINE; a zero-filled record past the count.
  LOGFONT GETVAL(MZINTEGER LINE) const;
};

// The text of node 0 of every TSTRLIST.
extern const char* const STRLIST_PLACEHOLDER;
