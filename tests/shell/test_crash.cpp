// Crash handling: the report's description and trace, and crashes of child processes ending in the report.
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8keybd.h"
#include "mz8suite/mz8mouse.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/null/null_controls.h"
#include "platform/platform.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Upper-case hexadecimal digits in s from pos.
size_t hex_run(const std::string& s, size_t pos) {
  // Lower case is ruled out separately because isxdigit accepts both cases: "00FF1a" from 0 gives
  // 5. The casts matter, since the ctype functions are undefined for negative char values. A pos
  // at or past the end gives 0.
  size_t n = 0;
  while (pos + n < s.size() && std::isxdigit(static_cast<unsigned char>(s[pos + n])) &&
         !std::islower(static_cast<unsigned char>(s[pos + n])))
    ++n;
  return n;
}

// s is pieces[0], an address (8 to 16 digits), pieces[1], an address, ... and
// the last piece; with open_end the last piece only starts what follows.
bool addresses_between(const std::string& s, const std::vector<std::string>& pieces,
                       bool open_end = false) {
  // pos walks through s and moves only over text that has matched, so it never passes the end,
  // where compare would throw. For "  0x0040A1B2 name" with pieces "  0x" and " ", it goes from 0
  // to 4, then to 12 over eight digits, then to 13, and open_end accepts the rest.
  size_t pos = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (s.compare(pos, pieces[i].size(), pieces[i]) != 0) return false;
    pos += pieces[i].size();
    if (i + 1 == pieces.size()) break;
    // The run is taken greedily, so a piece that follows an address must not begin with a digit or
    // an upper-case A to F: those characters would be counted as part of the address.
    const size_t n = hex_run(s, pos);
    if (n < 8 || n > 16) return false;
    pos += n;
  }
  // An empty last piece always matches. With open_end false it therefore means that the address
  // ends the string, with open_end true that anything may follow.
  return open_end || pos == s.size();
}

// ------------------------------------------------------------ report parts

struct DescriptionCase {
  const char* name;
  std::string message;
  MZRESULT code;
  std::string description;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's short name for
// a parameter in its output.
void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.name; }

const std::string kRow14 =
    "The application attempted to create a DirectX display on the desktop,\n"
    "but the desktop is not presently in High or True-colour mode.\n"
    "You must re-start the program to continue.";

class Description : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, JoinsTheTableTextAndTheMessage) {
  TDEBUGALERT alert;
  // A null entry ends a frame list, so this one is empty. The alert is expected to hold the
  // address of this very array, which is why the array has to stay alive as long as the alert is
  // used.
  void* frames[] = {nullptr};
  PREP_DEBUGALERT(alert, GetParam().message, frames, nullptr, GetParam().code);
  EXPECT_EQ(alert.DESCRIPTION.str(), GetParam().description);
  EXPECT_EQ(alert.SOURCEUNIT, "Not provided");
  EXPECT_EQ(alert.SOURCEFUNCTION, "Not provided");
  EXPECT_EQ(alert.STACKFRAME, frames);
}

// The rows fix how the two parts are joined. MZERROR_UNKNOWN puts a line feed before the message,
// while a code outside the table adds nothing; with an empty message both fall back to "None
// available". In the last row the table text and its line feed take 39 characters, so 216 of the
// 250 x's remain within 255.
INSTANTIATE_TEST_SUITE_P(
    Table, Description,
    ::testing::Values(
        DescriptionCase{"UnknownCodeStartsWithALineFeed", "M", MZERROR_UNKNOWN, "\nM"},
        DescriptionCase{"TableTextAlone", "", MZERROR_GRAPH_NOT8BITWINDOW, kRow14},
        DescriptionCase{"TableTextThenMessage", "file.pcx", MZERROR_FILE_NOT_FOUND,
                        "The specified file could not be found.\nfile.pcx"},
        DescriptionCase{"CodeOutsideTheTable", "just this", 0x7777, "just this"},
        DescriptionCase{"NothingAtAll", "", 0x7777, "None available"},
        DescriptionCase{"UnknownAndEmpty", "", MZERROR_UNKNOWN, "None available"},
        DescriptionCase{"CutTo255", std::string(250, 'x'), MZERROR_FILE_NOT_FOUND,
                        ("The specified file could not be found.\n" + std::string(250, 'x'))
                            .substr(0, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StackTrace, ShallowStacksLeaveEmptyLinesAndTheBodyKeepsTwenty) {
  int a = 0, b = 0;
  // The null at index 2 ends the list. The entry after it is a valid address that must not show up
  // in the trace.
  void* frames[] = {&a, &b, nullptr, &a};
  TSTACKLINES lines;
  // An old value beyond the two real frames shows that PREP_STACKTRACE also clears the lines it
  // has no frame for.
  lines[5] = "stale";
  PREP_STACKTRACE(lines, frames);
  EXPECT_TRUE(lines[0].view().rfind("  0x", 0) == 0) << lines[0].str();
  EXPECT_FALSE(lines[1].empty());
  for (int i = 2; i < STACK_BACKTRACE; ++i) EXPECT_TRUE(lines[i].empty()) << i;

  TDEBUGALERT alert;
  alert.DESCRIPTION = "\nM";
  const std::string body = crash_report_body(alert, lines);
  std::istringstream in(body);
  std::vector<std::string> got;
  for (std::string l; std::getline(in, l);) got.push_back(l);
  // The five lines before the trace are the heading, the two lines of "\nM", a blank line and the
  // trace heading. getline yields no extra line for a final line feed, so the count holds with or
  // without one.
  ASSERT_EQ(got.size(), 5u + STACK_BACKTRACE);
  EXPECT_EQ(got[0], "Description: ");
  EXPECT_EQ(got[1], "");
  EXPECT_EQ(got[2], "M");
  EXPECT_EQ(got[3], "");
  EXPECT_EQ(got[4], "Stack Trace: ");
  // The body indents a trace line by five spaces on top of the two it already starts with. That
  // makes the seven spaces before "0x" looked for in the child reports below.
  EXPECT_EQ(got[5], "     " + lines[0].str());
  // Unused trace lines are still printed, as the indent alone, so a report has the same number of
  // trace lines however shallow the stack is.
  EXPECT_EQ(got.back(), "     ");
}

TEST(StackTrace, RecurseStopsAtTheEnd) {
  int a = 0;
  void* frames[] = {&a, &a, nullptr};
  EXPECT_EQ(PREP_RECURSE_FRAME(frames, 1), frames + 1);
  // Three steps are asked for but the null is two away: the result is the address of the null
  // entry itself, not null and not a position past it. Only a null list gives null.
  EXPECT_EQ(PREP_RECURSE_FRAME(frames, 3), frames + 2);
  EXPECT_EQ(PREP_RECURSE_FRAME(nullptr, 3), nullptr);
}

TEST(StackTrace, TraceTextNamesAKnownRoutine) {
  const MZSTRING t = crash_trace_text(reinterpret_cast<void*>(&std::abort));
  EXPECT_TRUE(addresses_between(t.str(), {"  0x", " "}, true)) << t.str();
  EXPECT_GT(t.size(), 15u) << t.str();  // a name follows the address
}

TEST(SystemInfo, NamesTheLibraryVersionAndMemory) {
  TDEBUGSYSTEMINFO info;
  PREP_DEBUGSYSINFO(info);
  EXPECT_EQ(info.MZ8SUITEVER, "mz8suite v0.73.1");
  EXPECT_GE(info.PLATFORM.size(), 7u);
  // The size is unsigned, so a text under five characters would make the subtraction wrap and
  // substr throw.
  EXPECT_EQ(info.PLATFORM.str().substr(info.PLATFORM.size() - 5), "b RAM");
  EXPECT_FALSE(info.TARGET.empty());
  EXPECT_EQ(info.EXEFILE, "test_shell");  // the program that runs, not a fixed name
}

TEST(Assertion, RaisesTheLibraryExceptionWithFileAndLine) {
  // The offset is the distance from this line to the assertion, so a line added or removed between
  // them breaks the test.
  static constexpr int kLine = __LINE__ + 3;
  try {
    // volatile makes the comparison read n at run time, so it can't be folded to a constant.
    volatile int n = 1;
    MZ8ASSERT(n == 2, "A");
    FAIL() << "no exception";
  } catch (const EMZ8EXCEPTION& e) {
    const std::string m = e.message().str();
    EXPECT_EQ(e.MZERRORCODE, MZERROR_UNKNOWN);
    // The message has three lines: the text, the file and the line number. The last one is read
    // from behind the final line feed.
    EXPECT_EQ(m.substr(0, 2), "A\n");
    EXPECT_NE(m.find("test_crash.cpp\n"), std::string::npos) << m;
    EXPECT_EQ(m.substr(m.rfind('\n') + 1), std::to_string(kLine));
  }
}

// ------------------------------------------------------------ crashes of child processes

// A program folder with the stop marker in it.
class CrashChild : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/brellies-crash-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    home_ = tmpl;
    fs::create_directories(home_ / "error");
    std::ofstream(home_ / "error" / "stop.f") << "x";
  }
  void TearDown() override { fs::remove_all(home_); }

  bool marker_exists() const { return fs::exists(home_ / "error" / "stop.f"); }

  // In a child: the platform started on the null backend, the library's units at their start
  // values and the program folder taken from BRELLIES_HOME (the fixture's folder). Exits with 3
  // when the platform does not start.
  void start_child() const {
    ::setenv("BRELLIES_HOME", home_.c_str(), 1);
    ::setenv("BRELLIES_PLATFORM", "null", 1);
    // _Exit ends the process at once, without running atexit handlers or static destructors.
    if (!platform::init()) std::_Exit(3);
    platform::null::reset();
    mz8suite_reset();
    reg_startup();
  }

  // Runs body inside the program's guarded run on the null backend; the box
  // shown and the exit code are written to stderr by the exit hook.
  ChildResult crash(const std::function<void()>& body) {
    return run_in_child([&] {
      start_child();
      // The hook has to be in place before the guarded run starts. It prints the last box shown,
      // if there is one, between "BOX[caption]" and "END", then the exit code; box_lines and the
      // tests read this back from the child's stderr.
      platform::set_exit_hook([](int code) {
        const auto& shown = platform::null::shown_messages();
        if (!shown.empty())
          std::fprintf(stderr, "BOX[%s]\n%sEND\n", shown.back().caption.c_str(),
                       shown.back().text.c_str());
        std::fprintf(stderr, "EXIT %d\n", code);
      });
      mz8_run_guarded([&] {
        // Set after the resets in start_child, so that it is the name in the captions, as in
        // "Brellies - ERROR OCCURED".
        PROGRAMNAME = "Brellies";
        body();
        return 0;
      });
    });
  }

  // The lines of the box's text.
  static std::vector<std::string> box_lines(const std::string& err, const std::string& caption) {
    // Stays empty when no box with this caption was written, so callers check the size before they
    // index into it.
    std::vector<std::string> out;
    const std::string start = "BOX[" + caption + "]\n";
    const size_t at = err.find(start);
    if (at == std::string::npos) return out;
    // The first "END\n" after the start closes the box, so a text with a line ending in END would
    // be cut short there.
    const size_t end = err.find("END\n", at);
    std::istringstream in(err.substr(at + start.size(), end - at - start.size()));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  static void expect_report(const std::vector<std::string>& lines,
                            const std::vector<std::string>& description) {
    const std::vector<std::string> head = {
        "An Error Has Occured!",
        "",
        "Please contact customer support with the following details",
        "and also say what you were doing when the error occured.",
        "",
        "Description: "};
    ASSERT_EQ(lines.size(), head.size() + description.size() + 2 + STACK_BACKTRACE);
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]);
    for (size_t i = 0; i < description.size(); ++i)
      EXPECT_EQ(lines[head.size() + i], description[i]);
    const size_t trace = head.size() + description.size();
    EXPECT_EQ(lines[trace], "");
    EXPECT_EQ(lines[trace + 1], "Stack Trace: ");
    int with_address = 0;
    for (int i = 0; i < STACK_BACKTRACE; ++i) {
      const std::string& l = lines[trace + 2 + i];
      EXPECT_EQ(l.substr(0, 5), "     ") << l;
      // Unused trace lines are blank and don't count. The open end accepts an address with or
      // without a name behind it.
      if (addresses_between(l, {"       0x", ""}, true)) ++with_address;
    }
    EXPECT_GE(with_address, 2);
  }

  fs::path home_;
};

TEST_F(CrashChild, UncaughtFatalShowsTheReportAndExitsWith217) {
  const ChildResult r = crash([] { FATAL("M"); });
  // Checked first because the exit code says something only about a child that ended by exiting.
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 217) << r.err;
  EXPECT_NE(r.err.find("EXIT 217"), std::string::npos) << r.err;
  expect_report(box_lines(r.err, "Brellies - ERROR OCCURED"), {"", "M"});
  EXPECT_FALSE(marker_exists());
}

// No display shows the box on the null backend: the whole report goes to stderr, as on
// the sdl backend without a display, before the exit.
TEST_F(CrashChild, TheReportIsWrittenToStderrOnTheNullBackend) {
  const ChildResult r = crash([] { FATAL("M"); });
  EXPECT_EQ(r.code, 217) << r.err;
  const size_t box = r.err.find("BOX[Brellies - ERROR OCCURED]\n");
  ASSERT_NE(box, std::string::npos) << r.err;
  const size_t text = box + std::string("BOX[Brellies - ERROR OCCURED]\n").size();
  // The box's text is searched for as a whole behind the caption, so a shortened or altered copy
  // on stderr doesn't pass.
  const std::string report = r.err.substr(text, r.err.find("END\n", text) - text);
  const size_t printed = r.err.find("Brellies - ERROR OCCURED: " + report);
  EXPECT_NE(printed, std::string::npos) << r.err;
  EXPECT_LT(printed, box) << "written when the box was shown, not at the exit";
}

TEST_F(CrashChild, StandardExceptionIsQuotedWithItsAddress) {
  const ChildResult r = crash([] { throw std::runtime_error("boom"); });
  EXPECT_EQ(r.code, 217) << r.err;
  const auto lines = box_lines(r.err, "Brellies - ERROR OCCURED");
  ASSERT_GT(lines.size(), 8u) << r.err;
  EXPECT_TRUE(addresses_between(lines[7], {"\"boom\" exception occurred at 0x", ""}))
      << lines[7];
  // The address differs between runs, so the line checked above is handed back as its own expected
  // value and only the rest of the report is compared here.
  expect_report(lines, {"", lines[7]});
}

TEST_F(CrashChild, ForeignExceptionNamesAddressAndFrame) {
  // An int isn't derived from std::exception and has no text to quote, so the report gives the
  // address and the stack frame instead.
  const ChildResult r = crash([] { throw 42; });
  EXPECT_EQ(r.code, 217) << r.err;
  const auto lines = box_lines(r.err, "Brellies - ERROR OCCURED");
  ASSERT_GT(lines.size(), 8u) << r.err;
  EXPECT_TRUE(addresses_between(lines[7],
                                {"Exception error; occurred at 0x", " stack frame: 0x", ""}))
      << lines[7];
}

TEST_F(CrashChild, FailedAssertionGivesMessageFileAndLine) {
  // Three lines above the assertion in the lambda; keep the distance. The number returns as
  // lines[9], after the text in lines[7] and the file in lines[8].
  static constexpr int kLine = __LINE__ + 3;
  const ChildResult r = crash([] {
    volatile int n = 1;
    MZ8ASSERT(n == 2, "A");
  });
  EXPECT_EQ(r.code, 217) << r.err;
  const auto lines = box_lines(r.err, "Brellies - ERROR OCCURED");
  ASSERT_GT(lines.size(), 10u) << r.err;
  EXPECT_EQ(lines[7], "A");
  EXPECT_NE(lines[8].find("test_crash.cpp"), std::string::npos) << lines[8];
  EXPECT_EQ(lines[9], std::to_string(kLine));
  expect_report(lines, {"", "A", lines[8], lines[9]});
}

TEST_F(CrashChild, HooksRunInOrderAndTheReserveIsReleased) {
  const ChildResult r = crash([this] {
    // The hooks' lambdas capture nothing, so the path reaches them through a static.
    static std::string marker;
    marker = (home_ / "error" / "stop.f").string();
    WINSHELL_ONERROR = [] { std::fprintf(stderr, "ONERROR marker=%d\n", fs::exists(marker) ? 1 : 0); };
    // The marker still exists in WINSHELL_ONERROR and is gone here, and REDALERTBUFFER, held at
    // the start, has been given up by now.
    CALLMYFREEMEM = [] {
      std::fprintf(stderr, "FREEMEM reserve=%d marker=%d\n", REDALERTBUFFER ? 1 : 0,
                   fs::exists(marker) ? 1 : 0);
    };
    CALLMYSAVE = [] {
      std::fprintf(stderr, "SAVE last=[%s] syscursor=%d qmpt=%d\n", LASTERROR1.c_str(),
                   WINSHELL_SHOWSYSCURSOR ? 1 : 0, QMPT);
    };
    // A value other than 0, so that the qmpt=0 printed by CALLMYSAVE proves a reset on the way
    // there.
    QMPT = 99;
    std::fprintf(stderr, "RESERVE %d level=%d\n", REDALERTBUFFER ? 1 : 0, REDALERTLEVEL);
    // With an empty message, LASTERROR1 is the table text for the code and nothing else.
    FATALCODE("", MZERROR_MEM_ALLOCFAILED);
  });
  EXPECT_EQ(r.code, 217) << r.err;
  const size_t reserve = r.err.find("RESERVE 1 level=0\n");
  const size_t onerror = r.err.find("ONERROR marker=1\n");
  const size_t freemem = r.err.find("FREEMEM reserve=0 marker=0\n");
  const size_t save = r.err.find(
      "SAVE last=[The memory allocation request failed; check available memory.] syscursor=1 qmpt=0\n");
  const size_t exit = r.err.find("EXIT 217");
  // npos is the largest size_t, so a missing line would compare as a late one; these lines must be
  // present before their order means anything.
  ASSERT_NE(reserve, std::string::npos) << r.err;
  ASSERT_NE(onerror, std::string::npos) << r.err;
  ASSERT_NE(freemem, std::string::npos) << r.err;
  ASSERT_NE(save, std::string::npos) << r.err;
  EXPECT_LT(reserve, onerror);
  EXPECT_LT(onerror, freemem);
  EXPECT_LT(freemem, save);
  EXPECT_LT(save, exit);
}

TEST_F(CrashChild, ReplacementReportGetsTheAlert) {
  const ChildResult r = crash([] {
    // Set inside the child, so the handler of the test process stays untouched. The replacement
    // stands in for the built-in report, hence no box in the output.
    ALERT_HANDLER = [](TDEBUGALERT& a) {
      std::fprintf(stderr, "REPLACED[%s] inner=%d\n", a.DESCRIPTION.c_str(),
                   ALERT_HANDLER == &INTERNAL_ALERT_HANDLER ? 1 : 0);
    };
    FATAL("via replacement");
  });
  EXPECT_EQ(r.code, 217) << r.err;
  EXPECT_NE(r.err.find("REPLACED[\nvia replacement] inner=1"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("BOX["), std::string::npos) << r.err;
}

// A replacement report runs with the built-in one as the handler and is the handler again after,
// whether it returns or throws.
TEST(AlertHandler, TheReplacementIsTheHandlerAgainHoweverItEnds) {
  struct Case {
    const char* name;
    TALERTHANDLER replacement;
  };
  // Static because the replacements are lambdas without captures; it is cleared before each case
  // so that one result can't carry over into the next.
  static bool inner_seen;
  const Case cases[] = {
      {"returns", [](TDEBUGALERT&) { inner_seen = ALERT_HANDLER == &INTERNAL_ALERT_HANDLER; }},
      {"throws",
       [](TDEBUGALERT&) {
         inner_seen = ALERT_HANDLER == &INTERNAL_ALERT_HANDLER;
         throw std::runtime_error("the report failed");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inner_seen = false;
    ALERT_HANDLER = c.replacement;
    TDEBUGALERT alert;
    // The second replacement's exception passes through CALL_ALERT_HANDLER to here, and the checks
    // below then apply to both cases alike.
    try {
      CALL_ALERT_HANDLER(alert);
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(inner_seen);
    EXPECT_EQ(ALERT_HANDLER, c.replacement);
    // This test runs in the test process itself, so the global must not keep a handler for the
    // tests that follow.
    ALERT_HANDLER = nullptr;
  }
}

TEST_F(CrashChild, FailureWhileReportingExitsWith255) {
  const ChildResult r = crash([] {
    // Throws while the first error is still being handled. The exit code is then 255 in place of
    // 217, and no box has been shown by that time.
    WINSHELL_ONERROR = [] { throw std::runtime_error("graphics will not close"); };
    FATAL("first");
  });
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 255) << r.err;
  EXPECT_EQ(r.err.find("BOX["), std::string::npos) << r.err;
}

void throw_logic_error() { throw std::logic_error("escaped"); }
// An exception that leaves a noexcept function calls std::terminate, so a catch further out, such
// as one around the guarded body, never sees it.
void call_without_exceptions() noexcept { throw_logic_error(); }

TEST_F(CrashChild, ExceptionEscapingOutsideTheGuardReachesTheTerminateHandler) {
  const ChildResult r = crash([] { call_without_exceptions(); });
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.code, 217) << r.err;
  const auto lines = box_lines(r.err, "Brellies - ERROR OCCURED");
  ASSERT_GT(lines.size(), 8u) << r.err;
  // The text is still quoted, so the terminate handler gets at the exception that caused the call.
  EXPECT_TRUE(addresses_between(lines[7], {"\"escaped\" exception occurred at 0x", ""}))
      << lines[7];
}

TEST_F(CrashChild, OrderlyEndDeletesTheMarkerAndReturnsTheResult) {
  const ChildResult r = run_in_child([&] {
    start_child();
    // The result of the guarded run becomes the exit code directly. 7 can't be mistaken for the 3
    // of a failed start or for a plain 0.
    std::_Exit(mz8_run_guarded([] { return 7; }));
  });
  EXPECT_EQ(r.code, 7) << r.err;
  EXPECT_FALSE(marker_exists());
}

TEST_F(CrashChild, SegmentationFaultWritesATraceAndEndsWithTheCrashCode) {
  const ChildResult r = run_in_child([&] {
    start_child();
    // Called directly, because this child doesn't go through mz8_run_guarded.
    mz8error_startup();
    PROGRAMNAME = "Brellies";  // named after start-up, as the game does
    // 16 lies in the lowest page, which is normally not mapped, and appears in the report as
    // 0x00000010, padded to eight digits. volatile keeps the store from being optimised away.
    volatile uintptr_t address = 16;
    *reinterpret_cast<volatile int*>(address) = 1;
  });
  // The child has to end by an exit with the crash code, not be killed by the signal it reports.
  ASSERT_FALSE(r.signalled) << r.err;
  EXPECT_EQ(r.code, 217) << r.err;
  EXPECT_NE(r.err.find("Brellies - ERROR OCCURED\nAn Error Has Occured!\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Description: \nSegmentation fault (SIGSEGV) at 0x00000010\n\nStack Trace: \n"),
            std::string::npos)
      << r.err;
  // 14 is the length of "Stack Trace: \n", so reading starts at the first trace line.
  std::istringstream in(r.err.substr(r.err.find("Stack Trace: \n") + 14));
  int lines = 0, with_address = 0;
  for (std::string l; std::getline(in, l) && lines < STACK_BACKTRACE; ++lines) {
    EXPECT_EQ(l.substr(0, 5), "     ") << l;
    // Stricter than expect_report: a space must follow the address for the line to count.
    if (addresses_between(l, {"       0x", " "}, true)) ++with_address;
  }
  EXPECT_EQ(lines, STACK_BACKTRACE);
  EXPECT_GE(with_address, 2) << r.err;
  EXPECT_FALSE(marker_exists());
}

TEST_F(CrashChild, AbortIsReportedToo) {
  const ChildResult r = run_in_child([&] {
    start_child();
    // PROGRAMNAME is left alone here, so the caption carries the default "Win32 Application".
    mz8error_startup();
    std::abort();
  });
  ASSERT_FALSE(r.signalled) << r.err;
  EXPECT_EQ(r.code, 217) << r.err;
  EXPECT_NE(r.err.find("Win32 Application - ERROR OCCURED"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Program aborted (SIGABRT)"), std::string::npos) << r.err;
  EXPECT_FALSE(marker_exists());
}

// A refusal's box shows its lines at most 60 characters wide, which is what fits a 640-pixel
// screen: words that fill exactly 60 stay on one line, one character more moves the last word to
// the next line, and a word longer than a line stands on a line of its own. The box has no report
// in it, and the start ends with 2, the code a script sees for a refused start.
TEST_F(CrashChild, ARefusalsLinesFitASmallScreen) {
  // With the space between them, 29 and 30 letters make exactly 60 and 29 and 31 make 61; the
  // single word of 61 can't fit on a line at all.
  const std::string a29(29, 'a'), b30(30, 'b'), b31(31, 'b'), c61(61, 'c');
  struct Case {
    const char* what;
    std::string cause;
    std::vector<std::string> lines;  // the cause's lines in the box
  } cases[] = {{"60 characters", a29 + " " + b30, {a29 + " " + b30}},
               {"61 characters", a29 + " " + b31, {a29, b31}},
               {"a word of 61", "one " + c61 + " two", {"one", c61, "two"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ChildResult r = crash([&] { REFUSE_START(c.cause, "Move the game's folder, then start again."); });
    ASSERT_TRUE(r.exited) << how_it_ended(r) << "\n" << r.err;
    EXPECT_EQ(r.code, 2) << r.err;
    std::vector<std::string> expected = c.lines;
    // A blank line separates the cause from the advice, whose 41 characters fit on one line in
    // each case.
    expected.insert(expected.end(), {"", "Move the game's folder, then start again."});
    EXPECT_EQ(box_lines(r.err, "Brellies cannot start"), expected) << r.err;
    EXPECT_EQ(r.err.find("Stack Trace"), std::string::npos) << r.err;
  }
}

}  // namespace
