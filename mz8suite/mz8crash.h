// Crash handling of the error unit: program texts, the memory reserve, the crash report and the guarded program run.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "mz8suite/mz8types.h"

extern MZSTRING PROGRAMNAME;    // the crash box's caption starts with it
extern MZSTRING WEBSITENAME;
extern MZSTRING EMAILADDRESS;
extern MZSTRING VERSIONINFO;
extern MZSTRING VERSION2INFO;
extern MZSTRING LASTERROR1;     // the description of the last crash report

// The prepared report. STACKFRAME points into a captured call stack (return
// addresses, innermost first, ended by a null entry) at the frame where the
// trace starts.
struct TDEBUGALERT {
  MZSTRING SOURCEUNIT;
  MZSTRING SOURCEFUNCTION;
  MZSTRING DESCRIPTION;
  void* const* STACKFRAME = nullptr;
};

struct TDEBUGSYSTEMINFO {
  MZSTRING EXEFILE, TARGET, BUILD, PLATFORM, BUILDTOOLVER, MZ8SUITEVER;
};

using TALERTHANDLER = void (*)(TDEBUGALERT& alert);
using TCRASHHOOK = void (*)();

extern TALERTHANDLER ALERT_HANDLER;  // a replacement for the built-in report
extern TCRASHHOOK DEBUGMSG_HANDLER;  // declared; never called
extern TCRASHHOOK CALLMYFREEMEM;     // called after the memory reserve is released
extern TCRASHHOOK CALLMYSAVE;        // called after the crash box, before the end
extern void* REDALERTBUFFER;         // the memory reserve
extern MZINTEGER REDALERTBUFFERSIZE;
extern MZINTEGER REDALERTLEVEL;      // 1 while the reserve is being taken, 0 once held

constexpr int STACK_BACKTRACE = 20;
using TSTACKLINES = std::array<MZSTRING, STACK_BACKTRACE>;

constexpr MZINTEGER EXITCODE_CRASH = 217;
constexpr MZINTEGER EXITCODE_REPORT_FAILED = 255;
// A start the program refuses on purpose: nothing failed, the folder or the desktop it was started
// on will not do.
constexpr MZINTEGER EXITCODE_REFUSED = 2;

// The widest line of a refusal, in characters: at the 7 to 10 pixels a character of a system
// box's font, with the box's margins, it fits a 640-pixel screen.
constexpr size_t REFUSAL_LINE_CHARACTERS = 60;
// CAUSE, an empty line and FIRST_STEP, each wrapped at spaces into lines of at most
// REFUSAL_LINE_CHARACTERS (a longer word stands on a line of its own).
std::string refusal_text(std::string_view cause, std::string_view first_step);
// Ends a start the program refuses on purpose (a folder or a desktop it cannot work on): not a
// crash, so no report, no trace and no call for support. Shows refusal_text in a plain box under
// the program's title (on stderr where no box can be shown), deletes the stop marker and ends
// the process with EXITCODE_REFUSED.
[[noreturn]] void REFUSE_START(std::string_view cause, std::string_view first_step);

// The handler of last resort for an exception no handler caught: address is
// where it surfaced, frame the stack position there. It returns only when a
// replacement ALERT_HANDLER returns.
void ERROR_EXCEPTION_HANDLER(std::exception_ptr object, void* address, void* frame);
// A failed assertion: raises the library's exception with message, file and line.
[[noreturn]] void ERROR_EXCEPTION_HANDLER2(const MZSTRING& message, const MZSTRING& file,
                                           MZINTEGER line, void* address);
// Prepares the report (its trace starting three frames up) and shows it; a
// failure on the way ends the process with 255.
void CALL_ERROR_HANDLER(const MZSTRING& message, MZRESULT code);
void PREP_DEBUGALERT(TDEBUGALERT& alert, const MZSTRING& message, void* const* frame,
                     void* address, MZRESULT code);
void PREP_BACKTRACE(void* address, MZSTRING& unit, MZSTRING& function, MZINTEGER& line);
void PREP_STACKTRACE(TSTACKLINES& lines, void* const* frame);
void* const* PREP_RECURSE_FRAME(void* const* frame, int n);
void CALL_ALERT_HANDLER(TDEBUGALERT& alert);
void INTERNAL_ALERT_HANDLER(TDEBUGALERT& alert);
void PREP_DEBUGSYSINFO(TDEBUGSYSTEMINFO& info);
void DUMP_DEBUG_TO_FILE(const TDEBUGALERT& alert, const MZSTRING& filename);

// A failed assertion of the system's own checks ends in the crash report.
#define MZ8ASSERT(condition, message)                                                      \
  do {                                                                                     \
    if (!(condition))                                                                      \
      ERROR_EXCEPTION_HANDLER2((message), __FILE__, __LINE__, __builtin_return_address(0)); \
  } while (0)

// The trace text of one return address: "  0x", the address and, where the
// program carries it, the routine's name.
MZSTRING crash_trace_text(void* address);
// The whole report as the box shows it: header followed by the body.
std::string crash_report_header();
std::string crash_report_body(const TDEBUGALERT& alert, const TSTACKLINES& lines);

// The error unit's start-up: installs the handlers (terminate and fatal
// signals), sets the texts to their defaults and takes the memory reserve.
// The main program calls it first, through mz8_run_guarded.
void mz8error_startup();
// Puts the kept handlers back.
void mz8error_finish();
// Runs the program's body under the crash handlers: start-up first, every
// escaping exception ends in the crash report, and the stop marker is deleted
// on the way out.
int mz8_run_guarded(const std::function<int()>& body);
// Deletes the stop marker "error\stop.f" under the program's folder, if present.
void delete_stop_marker();
