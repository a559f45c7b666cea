// The runtime-error and release-error windows.
#include "quelso2/qerrwnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "mz8suite/mz8crash.h"
#include "mz8suite/mz8error.h"
#include "mz8suite/mz8graph.h"
#include "mz8suite/mz8image.h"
#include "platform/platform.h"
#include "platform/vkeys.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/quelso2.h"
#include "quelso2/qvideo_globals.h"
#include "quelso2/qwindow.h"

namespace {

// Texts being reported right now (a report raised while its own window is up is not repeated).
std::vector<std::string> g_showing;

const char* const DEBUG_HEAD =
    "/hDebug - Error Detected/nThe Beta Version 0.1 has detected a debug error./nPlease contact technical support "
    "with the following information:/n/n";
const char* const DEBUG_TAIL = "/n/nThese errors should be corrected before the release version./n/b&Ignore && Continue (ESC)#";
const char* const RELEASE_HEAD =
    "/hError Occured/nAn un-expected program error has occured./nIf you want this error to be resolved then/ncontact "
    "technical support with the following information:/n/n";
const char* const RELEASE_TAIL = "/n/b&Ignore && Continue/bE&xit";

constexpr MZINTEGER ANSWER_SECOND = 2;

// The whole back buffer as clip while a report is up, the caller's put back after it; the window
// may make the back buffer anew, so the scope goes by the variable.
class WholeBackBufferClip {
 public:
  WholeBackBufferClip() : clip_(ClipScope::following(VIDEO123)) {
    if (VIDEO123) clip_.set(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
  }

 private:
  ClipScope clip_;
};

// The common first steps: the animation from the top-left corner, and the description on a
// line of its own.
MZSTRING prepare(const MZSTRING& estr) {
  HATCHX1 = 0, HATCHY1 = 0, HATCHX2 = 19, HATCHY2 = 19;
  return estr.size() > 0 && estr[0] == '/' ? estr : MZSTRING("/n") + estr;
}

class Showing {
 public:
  explicit Showing(const MZSTRING& text) : text_(text.str()) { g_showing.push_back(text_); }
  ~Showing() { g_showing.pop_back(); }
  static bool already(const MZSTRING& text) {
    return std::find(g_showing.begin(), g_showing.end(), text.str()) != g_showing.end();
  }
  Showing(const Showing&) = delete;
  Showing& operator=(const Showing&) = delete;

 private:
  std::string text_;
};

}  // namespace

void RUNTIMEERRORWINDOW(const MZSTRING& ESTR) {
  runtime_error_log().push_back(ESTR.str());
  if (Showing::already(ESTR)) return;
  Showing showing(ESTR);
  const WholeBackBufferClip whole;
  const MZSTRING estr = prepare(ESTR);
  if (INIT2COMPLETE) {
    const MZINTEGER answer =
        QMESSAGEWND5(-2, -2, DEBUG_HEAD, estr, MZSTRING(DEBUG_TAIL) + char(VK_ESCAPE) + "/b&Fatal", "", "");
    HATCHX1 = -1;
    if (answer == ANSWER_SECOND) FATAL("qRuntimeError - user called fatal");
    return;
  }
  const std::string text = std::string("The Beta Version 0.1 has detected a debug error.\nPlease contact technical "
                                       "support with the following information:\n\n") +
                           estr.str() +
                           "\n\nThese errors should be corrected before the release version.\nWould you like to "
                           "terminate program execution?";
  const int answer =
      platform::message_box("Debug - Error Detected", text, platform::MessageButtons::YesNo, platform::MessageIcon::Warning);
  HATCHX1 = -1;
  // A box that could not be shown has its text on stderr and counts as No: never fatal. Yes ends
  // the start as a refused one, not as a run that ended well.
  if (answer == platform::ANSWER_YES) EXITQUELSO(EXITCODE_REFUSED);
}

void QRELEASEERROR(const MZSTRING& ESTR) {
  const WholeBackBufferClip whole;
  const MZSTRING estr = prepare(ESTR);
  if (INIT2COMPLETE) {
    const MZINTEGER answer = QMESSAGEWND5(-2, -2, RELEASE_HEAD, estr, RELEASE_TAIL, "", "");
    if (answer == ANSWER_SECOND || answer == MESSAGE_CLOSED) EXITQUELSO();
  }
  HATCHX1 = -1;
}

void install_toolkit_windows() {
  QRUNTIMEERRORP = RUNTIMEERRORWINDOW;
  QMESSAGEWND5P = MESSAGEWINDOW5;
}
