// Root of the media library: the base class, the automatic-termination list and library versions.
#pragma once

#include "mz8suite/mz8types.h"

// Bits of TMZCLASS::MZFLAGS.
constexpr MZFLAGS MZCLASS_TERMINATE_AUTO = 0x00010000;    // on the termination list
constexpr MZFLAGS MZCLASS_TERMINATE_PARENT = 0x00020000;
constexpr MZFLAGS MZCLASS_DEBUG_CLEANING = 0x10000000;
constexpr MZFLAGS MZCLASS_DEBUG_WATCHER = 0x20000000;
constexpr MZFLAGS MZCLASS_DEBUG_UNFOLDED = 0x40000000;

constexpr MZINTEGER MZ8SUITE_MAJORVER = 0;
constexpr MZINTEGER MZ8SUITE_MINORVER = 73;
constexpr MZINTEGER MZ8SUITE_REVISVER = 1;
constexpr MZVERSION MZ8SUITE_VERSION = 18689;  // 0.73.1

// Base of every library class. The flag field carries the type's own name, so
// inside a class derived from TMZCLASS spell the type ::MZFLAGS.
class TMZCLASS {
 public:
  TMZCLASS() : MZFLAGS(0) {}
  // Takes the object off the termination list when it is on it.
  virtual ~TMZCLASS();
  TMZCLASS(const TMZCLASS&) = delete;
  TMZCLASS& operator=(const TMZCLASS&) = delete;

  // A text of at most 255 characters naming the object.
  virtual MZSTRING MZDESCRIPTION();

  ::MZFLAGS MZFLAGS;
};

// The description of an object that may be a nil reference.
MZSTRING mz_description(TMZCLASS* obj);

// One node of the termination list, oldest registration at the head.
struct TTERMINATIONNODE {
  TMZCLASS* object;
  TTERMINATIONNODE* next;
  TTERMINATIONNODE* prev;
};
extern TTERMINATIONNODE* TERMINATIONLIST;

// Registers obj to be freed at program end (callers register an object once).
void MZ8AUTOTERMINATE(TMZCLASS* obj);
// Takes obj off the list without freeing it.
void MZ8STOPTERMINATE(TMZCLASS* obj);
// Frees every registered object, oldest first, and empties the list. Runs at
// program end after the finalisations of every unit that includes this header;
// tests call it to reset the list.
void MZ8TERMINATION();

MZVERSION MZ8VERSION(MZINTEGER major, MZINTEGER minor, MZINTEGER revision);
MZSTRING MZ8VERSIONSTR(MZVERSION version);
// A unit's start-up announcement; returns the composed text and keeps nothing.
MZSTRING MZ8REGISTER(const MZSTRING& name, MZVERSION version);
MZVERSION MZ8REGISTERFIND(const MZSTRING& name);

MZSTRING XSTR(MZINTEGER i);
MZINTEGER XVAL(const MZSTRING& text);
inline MZBOOLEAN MZSUCCESS(MZRESULT result) { return result == 0; }

// Frees the object when the reference is not nil and sets it to nil.
template <class T>
void MZFREECLASS(T*& obj) {
  if (obj) {
    T* p = obj;
    obj = nullptr;
    delete p;
  }
}

// Runs the library root's start-up before, and its finalisation after, the
// static objects of every unit that includes this header.
struct Mz8SuiteLifetime {
  Mz8SuiteLifetime();
  ~Mz8SuiteLifetime();
};
static Mz8SuiteLifetime mz8suite_lifetime_;
