// Crash handling of the error unit: program texts, the memory reserve, the crash report and the guarded program run.
#include "mz8suite/mz8crash.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/mz8override.h"
#include "mz8suite/mz8state.h"
#include "mz8suite/mz8strng.h"
#include "mz8suite/mz8suite.h"
#include "mz8suite/mz8win32.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"

// Turns a failure of the program into a report box and a fixed exit code. mz8error_startup
// installs the terminate and signal handlers and takes a block of spare memory; mz8_run_guarded
// calls it, runs the body and catches what escapes. An exception goes through
// ERROR_EXCEPTION_HANDLER, which extracts text and code, to CALL_ERROR_HANDLER, which captures the
// stack and fills a TDEBUGALERT, and on to the replacement or built-in alert handler. The built-in
// one ends the process. REFUSE_START is a separate way out, without a trace, for a start that is
// turned down on purpose.
MZSTRING PROGRAMNAME = "Win32 Application";
MZSTRING WEBSITENAME = "no website";
MZSTRING EMAILADDRESS = "no email address";
MZSTRING VERSIONINFO = "unknown version";
MZSTRING VERSION2INFO = "unknown version";
MZSTRING LASTERROR1;

TALERTHANDLER ALERT_HANDLER = nullptr;
TCRASHHOOK DEBUGMSG_HANDLER = nullptr;
TCRASHHOOK CALLMYFREEMEM = nullptr;
TCRASHHOOK CALLMYSAVE = nullptr;
void* REDALERTBUFFER = nullptr;
MZINTEGER REDALERTBUFFERSIZE = 1000000;
MZINTEGER REDALERTLEVEL = 1;

namespace {

constexpr const char* kHeader =
    "An Error Has Occured!\n"
    "\n"
    "Please contact customer support with the following details\n"
    "and also say what you were doing when the error occured.\n"
    "\n";
constexpr const char* kCaptionSuffix = " - ERROR OCCURED";
constexpr const char* kSignalHeader =
    "An Error Has Occured!\n"
    "\n"
    "Please contact customer support with the following details\n"
    "and also say what you were doing when the error occured.\n"
    "\n"
    "Description: \n";
constexpr const char* kTraceHeading = "Stack Trace: \n";

bool started = false;
std::terminate_handler kept_terminate = nullptr;
// Set once the report has been shown: what follows is the end of the process,
// and an exit that a test intercepts must not turn into the failure code.
bool report_shown = false;

// The call stack captured for the report, ended by a null entry.
constexpr int kMaxFrames = 64;
// Static because TDEBUGALERT::STACKFRAME points into it while the report is built. The extra slot
// keeps room for the closing null: 64 captured frames fill 0 to 63 and the null goes to 64.
void* captured_stack[kMaxFrames + 1];

// The program texts, hooks and reserve settings: start-up puts them back too.
const UnitState crash_texts(mz8suite_units(), PROGRAMNAME, WEBSITENAME, EMAILADDRESS, VERSIONINFO,
                            VERSION2INFO, ALERT_HANDLER, DEBUGMSG_HANDLER, CALLMYFREEMEM,
                            CALLMYSAVE, REDALERTBUFFERSIZE, REDALERTLEVEL);
const UnitState crash_report(mz8suite_units(), LASTERROR1, report_shown);
// A started unit hands back the terminate and signal handlers and the reserve.
const UnitReset crash_teardown(mz8suite_units(), mz8error_finish);

// Pads to at least 8 digits, so 0x401000 becomes "00401000"; a wider address prints in full, and
// the buffer holds two digits per byte plus the terminating zero.
MZSTRING hex8(const void* p) {
  char buf[2 * sizeof(uintptr_t) + 1];
  std::snprintf(buf, sizeof buf, "%08" PRIXPTR, reinterpret_cast<uintptr_t>(p));
  return buf;
}

// Built anew on each call, so it follows MAINDIR as it stands then. MAINDIR has to end in a
// separator, since "error" is appended directly.
MZSTRING stop_marker_path() { return MAINDIR + "error\\stop.f"; }

[[noreturn]] void on_terminate() {
  // Null when terminate was called without an exception in flight, for example directly or by
  // destroying a joinable std::thread.
  if (std::exception_ptr p = std::current_exception())
    ERROR_EXCEPTION_HANDLER(p, __builtin_return_address(0), __builtin_frame_address(0));
  else
    CALL_ERROR_HANDLER("terminate called without an active exception", MZERROR_UNKNOWN);
  // A replacement report returned; a terminate handler must not.
  platform::crash_exit_now(EXITCODE_CRASH);
}

// A signal handler must not allocate memory, so the texts are handed over ready-made here instead
// of being put together when the signal arrives.
void install_signal_report() {
  platform::CrashSignalReport r;
  r.caption_prefix = PROGRAMNAME.c_str();  // the live text: the game names itself later
  r.caption_suffix = kCaptionSuffix;
  r.header = kSignalHeader;
  r.trace_heading = kTraceHeading;
  r.trace_lines = STACK_BACKTRACE;
  platform::crash_install_signal_handlers(r, stop_marker_path().view());
}

}  // namespace

// ------------------------------------------------------------ report preparation

MZSTRING crash_trace_text(void* address) {
  MZSTRING s = MZSTRING("  0x") + hex8(address);
  const std::string name = platform::crash_symbol_name(address);
  if (!name.empty()) s += " " + name;
  return s;
}

void PREP_BACKTRACE(void*, MZSTRING& unit, MZSTRING& function, MZINTEGER& line) {
  unit = MZSTRING();
  function = MZSTRING();
  line = 0;
}

// Stops at the closing null instead of running past it: with 2 captured frames and n = 3 the
// result points at the null entry, and the trace is then empty.
void* const* PREP_RECURSE_FRAME(void* const* frame, int n) {
  for (int i = 0; i < n && frame && *frame; ++i) ++frame;
  return frame;
}

void PREP_STACKTRACE(TSTACKLINES& lines, void* const* frame) {
  // Clearing first matters because crash_report_body prints all 20 lines: a stack of 5 frames
  // gives 5 filled lines and 15 blank ones, never leftovers.
  for (MZSTRING& l : lines) l = MZSTRING();
  for (int i = 0; i < STACK_BACKTRACE && frame && *frame; ++i, ++frame)
    lines[i] = crash_trace_text(*frame);
}

void PREP_DEBUGALERT(TDEBUGALERT& alert, const MZSTRING& message, void* const* frame,
                     void* address, MZRESULT code) {
  MZSTRING unit, function;
  MZINTEGER line = 0;
  PREP_BACKTRACE(address, unit, function, line);
  if (unit.empty()) unit = "Not provided";
  if (function.empty()) function = "Not provided";
  MZSTRING description = message;
  // The table text goes in front of the message: MZERROR_FILE_NOT_FOUND with "a.dat" gives "The
  // specified file could not be found.", a line feed and "a.dat". Each match starts again from
  // message, so with duplicate codes the last row wins and texts do not pile up.
  for (const TMZERRORDESC& row : MZERROR_DESC) {
    if (row.ERRORCODE != code) continue;
    description = message.empty() ? MZSTRING(row.DESCRIPTION)
                                  : MZSTRING(row.DESCRIPTION) + "\n" + message;
  }
  // Reached with an empty text when, for instance, the message is empty and the code is
  // MZERROR_UNKNOWN, whose table row is empty too.
  if (description.empty()) description = "None available";
  alert.SOURCEUNIT = unit;
  alert.SOURCEFUNCTION = function;
  alert.DESCRIPTION = description;  // MZSTRING cuts it to 255
  alert.STACKFRAME = frame;
}

std::string crash_report_header() { return kHeader; }

// Returns std::string because the description and 20 trace lines together can exceed the 255
// characters an MZSTRING holds.
std::string crash_report_body(const TDEBUGALERT& alert, const TSTACKLINES& lines) {
  std::string body = "Description: \n";
  body += alert.DESCRIPTION.view();
  body += "\n\n";
  body += kTraceHeading;
  for (const MZSTRING& l : lines) {
    body += "     ";
    body += l.view();
    body += "\n";
  }
  return body;
}

// ------------------------------------------------------------ handlers

__attribute__((noinline)) void ERROR_EXCEPTION_HANDLER(std::exception_ptr object, void* address,
                                                        void* frame) {
  // A failure inside the report is left to the run time's own handler.
  std::set_terminate(kept_terminate);
  MZSTRING message;
  MZRESULT code = MZERROR_UNKNOWN;
  // An exception_ptr can be inspected just by rethrowing it. EMZ8EXCEPTION has to be caught before
  // its base std::exception, or its error code would be lost.
  try {
    if (object) std::rethrow_exception(object);
    message = MZSTRING("Exception error; occurred at 0x") + hex8(address) + " stack frame: 0x" +
              hex8(frame);
  } catch (const EMZ8EXCEPTION& e) {
    message = e.message();
    code = e.MZERRORCODE;
  } catch (const std::exception& e) {
    message = MZSTRING("\"") + e.what() + "\" exception occurred at 0x" + hex8(address);
  } catch (...) {
    message = MZSTRING("Exception error; occurred at 0x") + hex8(address) + " stack frame: 0x" +
              hex8(frame);
  }
  CALL_ERROR_HANDLER(message, code);
  // Reached when a replacement alert handler has returned; the program goes on, so later failures
  // must be reported again.
  std::set_terminate(on_terminate);
}

void ERROR_EXCEPTION_HANDLER2(const MZSTRING& message, const MZSTRING& file, MZINTEGER line,
                              void*) {
  // The location comes last in a message limited to 255 characters, so a long assertion text can
  // push file and line out.
  throw EMZ8EXCEPTION(message + "\n" + file + "\n" + XSTR(line), MZERROR_UNKNOWN);
}

// Must not be inlined: the 3 frames skipped below count this routine as a frame of its own, and
// without it the trace would start one caller too far out.
__attribute__((noinline)) void CALL_ERROR_HANDLER(const MZSTRING& message, MZRESULT code) {
  try {
    const int n = platform::crash_backtrace(captured_stack, kMaxFrames);
    captured_stack[n] = nullptr;
    // Past this routine, the exception handler and the place that caught it.
    void* const* frame = PREP_RECURSE_FRAME(captured_stack, 3);
    void* address = frame ? *frame : nullptr;
    TDEBUGALERT alert;
    PREP_DEBUGALERT(alert, message, frame, address, code);
    CALL_ALERT_HANDLER(alert);
  } catch (...) {
    if (report_shown) throw;  // an intercepted exit, not a failure of the report
    platform::crash_exit_now(EXITCODE_REPORT_FAILED);
  }
}

void CALL_ALERT_HANDLER(TDEBUGALERT& alert) {
  if (!ALERT_HANDLER) {
    INTERNAL_ALERT_HANDLER(alert);
    return;
  }
  // Copied first because the next line overwrites ALERT_HANDLER. While the replacement runs, a
  // further report goes to the built-in handler instead of calling the replacement again without
  // end.
  const TALERTHANDLER replacement = ALERT_HANDLER;
  const OverrideScope inner(ALERT_HANDLER, INTERNAL_ALERT_HANDLER);
  replacement(alert);
}

void INTERNAL_ALERT_HANDLER(TDEBUGALERT& alert) {
  if (WINSHELL_ONERROR) WINSHELL_ONERROR();  // leaves full screen
  delete_stop_marker();
  WINSHELL_SHOWSYSCURSOR = true;
  QMPT = 0;
  // Giving the reserve back to the heap before the strings below are built lets the report work
  // even when memory has run out. Level 0 means the reserve is held, and the null pointer keeps
  // mz8error_finish from freeing it twice.
  if (REDALERTLEVEL == 0 && REDALERTBUFFER) {
    std::free(REDALERTBUFFER);
    REDALERTBUFFER = nullptr;
  }
  if (CALLMYFREEMEM) CALLMYFREEMEM();

  const MZSTRING caption = PROGRAMNAME + kCaptionSuffix;
  TSTACKLINES lines;
  PREP_STACKTRACE(lines, alert.STACKFRAME);
  const std::string header = crash_report_header();
  const std::string body = crash_report_body(alert, lines);
  // Stored before the box appears, so a CALLMYSAVE hook can already read it.
  LASTERROR1 = alert.DESCRIPTION;
  // Where no box can be shown the platform writes caption and text to stderr.
  WINSHELL_ALERTBOX(caption, header.c_str(), body.c_str());

  if (CALLMYSAVE) CALLMYSAVE();
  WINSHELL_TERMINATE();
  report_shown = true;
  platform::exit_process(EXITCODE_CRASH);
}

// Wraps greedily, word by word. Runs of spaces shrink to one, and an empty cause leaves no blank
// line at the top, because the gap is added just when some text is already there.
std::string refusal_text(std::string_view cause, std::string_view first_step) {
  std::string out;
  for (const std::string_view paragraph : {cause, first_step}) {
    if (!out.empty()) out += "\n\n";
    size_t line_start = out.size();
    size_t i = 0;
    while (i < paragraph.size()) {
      while (i < paragraph.size() && paragraph[i] == ' ') ++i;
      size_t end = paragraph.find(' ', i);
      if (end == std::string_view::npos) end = paragraph.size();
      // Trailing spaces leave i at the end of the paragraph with no word to take.
      if (end == i) break;
      const std::string_view word = paragraph.substr(i, end - i);
      // The 1 is the joining space: after 52 characters a 7-letter word makes 60 and fits, an
      // 8-letter word makes 61 and moves down. On an empty line the test fails, so an overlong
      // word is placed there whole.
      if (out.size() > line_start && out.size() - line_start + 1 + word.size() > REFUSAL_LINE_CHARACTERS) {
        out += '\n';
        line_start = out.size();
      } else if (out.size() > line_start) {
        out += ' ';
      }
      out += word;
      i = end;
    }
  }
  return out;
}

void REFUSE_START(std::string_view cause, std::string_view first_step) {
  if (WINSHELL_ONERROR) WINSHELL_ONERROR();  // leaves full screen
  WINSHELL_SHOWSYSCURSOR = true;
  const std::string caption = PROGRAMNAME.str() + " cannot start";
  platform::message_box(caption, refusal_text(cause, first_step), platform::MessageButtons::Ok,
                        platform::MessageIcon::Error);
  WINSHELL_TERMINATE();
  delete_stop_marker();
  platform::exit_process(EXITCODE_REFUSED);
}

void PREP_DEBUGSYSINFO(TDEBUGSYSTEMINFO& info) {
  info.EXEFILE = MZSTRING(platform::program_file_name());
  info.TARGET = OS_TARGETTEXT();
  info.BUILD = OS_BUILDSTAMP();
  info.PLATFORM = OS_SYSTEMNAME() + ", " + UNITSTRING(OS_TOTALMEMORY()) + "b RAM";
  info.BUILDTOOLVER = "GNU C++ " __VERSION__;
  info.MZ8SUITEVER = MZSTRING("mz8suite v") + MZ8VERSIONSTR(MZ8SUITE_VERSION);
}

void DUMP_DEBUG_TO_FILE(const TDEBUGALERT&, const MZSTRING&) {}

// ------------------------------------------------------------ start-up and the guarded run

void mz8error_startup() {
  // A second run would store on_terminate itself in kept_terminate, and mz8error_finish could then
  // no longer bring back the earlier handler.
  if (started) return;
  started = true;
  MZ8REGISTER("mz8error", MZ8VERSION(0, 73, 1));
  kept_terminate = std::set_terminate(on_terminate);
  // Comes before the next two steps because they read PROGRAMNAME and REDALERTBUFFERSIZE.
  crash_texts.restore();
  install_signal_report();
  REDALERTBUFFER = std::malloc(static_cast<size_t>(REDALERTBUFFERSIZE));
  if (!REDALERTBUFFER) {
    platform::message_box("Out Of Memory",
                          "There is not enough free memory to start the program.\n"
                          "Close some programs and try again.",
                          platform::MessageButtons::Ok, platform::MessageIcon::Error);
    platform::exit_process(0);
  }
  REDALERTLEVEL = 0;
}

// May run twice, from mz8_run_guarded and as the unit's teardown; the started flag makes the
// second call do nothing. Freeing a reserve that a report has already released is harmless, as the
// pointer is null by then.
void mz8error_finish() {
  if (!started) return;
  std::set_terminate(kept_terminate);
  platform::crash_remove_signal_handlers();
  std::free(REDALERTBUFFER);
  REDALERTBUFFER = nullptr;
  REDALERTLEVEL = 1;
  started = false;
}

int mz8_run_guarded(const std::function<int()>& body) {
  mz8error_startup();
  int rc = 0;
  // Catching here guarantees that the body's stack is unwound and its destructors run, which C++
  // does not promise for an exception that goes straight to terminate.
  try {
    rc = body();
  } catch (...) {
    ERROR_EXCEPTION_HANDLER(std::current_exception(), __builtin_return_address(0),
                            __builtin_frame_address(0));
    platform::exit_process(EXITCODE_CRASH);
  }
  delete_stop_marker();
  mz8error_finish();
  return rc;
}

void delete_stop_marker() {
  const MZSTRING path = stop_marker_path();
  if (platform::file_exists(path.view())) platform::remove_file(path.view());
}
