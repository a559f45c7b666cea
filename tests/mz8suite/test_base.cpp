/*
 * Checks the library's list of objects to be freed at termination, then the base class, version
 * packing and small number routines. Tracked objects are registered with MZ8AUTOTERMINATE,
 * MZ8TERMINATION walks the list, and each Tracked destructor appends its name to one shared
 * vector, so the tests read the order of freeing from there. List and vector are both global,
 * which is why the fixture drains the list before it clears the vector. The program-end case runs
 * in a child process, because it has to exit for real.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mz8suite/mz8suite.h"

// Weak, so the address is null when the leak sanitizer is not linked in. It must be tested before
// the call.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// Records the order in which objects are destroyed; an object may free a
// partner in its destructor, as library singletons do.
std::vector<std::string> destroyed;

class Tracked : public TMZCLASS {
 public:
  // The partner is passed as the address of the caller's pointer, so that freeing it also sets the
  // caller's own variable to null.
  explicit Tracked(std::string name, Tracked** partner = nullptr) : name_(std::move(name)), partner_(partner) {}
  ~Tracked() override {
    // The name is recorded before the partner is freed. Swapping the two lines would log the
    // partner first and reverse the expected order.
    destroyed.push_back(name_);
    if (partner_) MZFREECLASS(*partner_);
  }
  MZSTRING MZDESCRIPTION() override { return MZSTRING("tracked ") + name_; }

 private:
  std::string name_;
  Tracked** partner_;
};

// Follows the next links from the head and gives 0 for an empty list.
size_t list_length() {
  size_t n = 0;
  for (TTERMINATIONNODE* p = TERMINATIONLIST; p; p = p->next) ++n;
  return n;
}

class Termination : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the clear: objects still registered are destroyed here, and their
    // destructors write into the vector.
    MZ8TERMINATION();
    destroyed.clear();
  }
  void TearDown() override { MZ8TERMINATION(); }
};

TEST_F(Termination, FreesOldestFirstAndEmptiesTheList) {
  for (const char* name : {"a", "b", "c"}) MZ8AUTOTERMINATE(new Tracked(name));
  EXPECT_EQ(list_length(), 3u);
  // Registering also marks the object itself with a flag, which MZ8STOPTERMINATE takes off again.
  EXPECT_TRUE(TERMINATIONLIST->object->MZFLAGS & MZCLASS_TERMINATE_AUTO);
  MZ8TERMINATION();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(TERMINATIONLIST, nullptr);
  if (__lsan_do_recoverable_leak_check) {
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
  }
}

TEST_F(Termination, EarlyFreedObjectLeavesTheListAndIsFreedOnce) {
  auto* a = new Tracked("a");
  auto* b = new Tracked("b");
  auto* c = new Tracked("c");
  for (Tracked* t : {a, b, c}) MZ8AUTOTERMINATE(t);
  // Freeing the head, the middle and the tail must each keep the links whole.
  MZFREECLASS(b);
  // Freeing nulls the variable passed in, here b, while the list drops the node: a, b, c becomes
  // a, c.
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(list_length(), 2u);
  // With b gone, the node of c must point back to the node of a. A stale back link would only show
  // up at a later removal.
  EXPECT_EQ(TERMINATIONLIST->next->prev, TERMINATIONLIST);
  // A plain delete, without MZFREECLASS, must unlink the object as well. Otherwise termination
  // would free it a second time.
  delete a;
  EXPECT_EQ(list_length(), 1u);
  EXPECT_EQ(TERMINATIONLIST->object, c);
  EXPECT_EQ(TERMINATIONLIST->prev, nullptr);
  MZ8TERMINATION();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"b", "a", "c"}));
}

// The destructor of the first object frees the second while the walk stands on the first. A walk
// that had saved its next node beforehand would continue in freed memory. The expected names also
// show that the second object is destroyed once, not twice.
TEST_F(Termination, DestructorFreeingALaterObjectDuringTheWalk) {
  Tracked* second = new Tracked("second");
  // The address of the local variable is kept in the object, so the variable has to live until
  // termination has run.
  auto* first = new Tracked("first", &second);
  MZ8AUTOTERMINATE(first);
  MZ8AUTOTERMINATE(second);
  MZ8AUTOTERMINATE(new Tracked("third"));
  MZ8TERMINATION();
  EXPECT_EQ(destroyed, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(TERMINATIONLIST, nullptr);
}

TEST_F(Termination, StopTerminateKeepsTheObjectAndIgnoresStrangers) {
  // These objects live on the stack. The registered one must leave the list before termination,
  // which would otherwise delete memory that did not come from new.
  Tracked kept("kept");
  Tracked stranger("stranger");
  MZ8AUTOTERMINATE(&kept);
  // Neither an object that was never registered nor null may disturb the list, so its length stays
  // 1.
  MZ8STOPTERMINATE(&stranger);
  MZ8STOPTERMINATE(nullptr);
  EXPECT_EQ(list_length(), 1u);
  MZ8STOPTERMINATE(&kept);
  EXPECT_EQ(kept.MZFLAGS & MZCLASS_TERMINATE_AUTO, 0u);
  EXPECT_EQ(TERMINATIONLIST, nullptr);
  MZ8TERMINATION();
  EXPECT_TRUE(destroyed.empty());
}

// A static object of a unit standing on the library root: its destructor runs
// before the program-end termination frees the registered objects.
struct ExitProbe {
  // Stays null in the parent process, as only the child of the death test sets it. The destructor
  // then prints nothing.
  TMZCLASS* watched = nullptr;
  ~ExitProbe() {
    if (watched) fprintf(stderr, "probe: %s\n", watched->MZDESCRIPTION().c_str());
  }
} exit_probe;

class Loud : public TMZCLASS {
 public:
  ~Loud() override { fprintf(stderr, "freed at exit\n"); }
  MZSTRING MZDESCRIPTION() override { return "still alive"; }
};

// The pattern demands the probe's line before the line from the destructor of Loud. If the objects
// were freed first, the probe would call a method on a destroyed object. The suite name ends in
// DeathTest so that GoogleTest runs it ahead of the ordinary suites.
TEST(TerminationDeathTest, RunsAtProgramEndAfterTheUnitsFinalisations) {
  EXPECT_EXIT(
      {
        MZ8TERMINATION();
        exit_probe.watched = new Loud;
        MZ8AUTOTERMINATE(exit_probe.watched);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "probe: still alive.*freed at exit");
}

TEST(BaseClass, Descriptions) {
  TMZCLASS plain;
  Tracked named("x");
  EXPECT_EQ(plain.MZFLAGS, 0u);
  EXPECT_EQ(mz_description(&plain), "Not further defined");
  EXPECT_EQ(mz_description(&named), "tracked x");
  EXPECT_EQ(mz_description(nullptr), "Null Instance Reference!");
  TMZCLASS* none = nullptr;
  MZFREECLASS(none);  // nil reference: nothing to free
  EXPECT_EQ(none, nullptr);
  destroyed.clear();
}

TEST(Version, PackingAndText) {
  EXPECT_EQ(MZ8VERSION(0, 73, 1), MZ8SUITE_VERSION);
  // Eight bits, sixteen bits and eight bits from the top: 0x1FF keeps 0xFF, 0x12345 keeps 0x2345,
  // and the last 0x1FF keeps 0xFF.
  EXPECT_EQ(MZ8VERSION(0x1FF, 0x12345, 0x1FF), 0xFF2345FFu);  // fields masked
  // A last field of zero is left out of the text, so 0.72.0 reads 0.72. The row with 255 in the
  // first field yields a word instead of numbers.
  struct Case { MZVERSION v; const char* text; } cases[] = {
      {MZ8VERSION(0, 73, 1), "0.73.1"},
      {MZ8VERSION(0, 72, 0), "0.72"},
      {MZ8VERSION(255, 1, 1), "obsolete"},
      {MZ8VERSION(3, 65535, 255), "3.65535.255"},
  };
  for (const auto& c : cases) EXPECT_EQ(MZ8VERSIONSTR(c.v), c.text) << c.text;
  EXPECT_EQ(MZ8REGISTERFIND("mz8suite"), 0u);
}

TEST(SmallRoutines, XstrXvalAndSuccess) {
  EXPECT_EQ(XSTR(0), "0");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the minimum has no
  // direct literal of that type.
  EXPECT_EQ(XSTR(-2147483647 - 1), "-2147483648");
  // Leading blanks and a sign are accepted, but the rest must be a number in range. One stray
  // character gives 0 for the whole text ("12a" is not 12), and so does 2147483648, one above the
  // maximum.
  struct Case { const char* text; MZINTEGER value; } cases[] = {
      {"42", 42}, {"-17", -17}, {"  +5", 5}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"2147483648", 0}, {"12a", 0}, {"", 0}, {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(XVAL(c.text), c.value) << c.text;
  EXPECT_TRUE(MZSUCCESS(0));
  EXPECT_FALSE(MZSUCCESS(1));
}

}  // namespace
