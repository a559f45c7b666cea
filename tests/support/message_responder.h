// A scripted responder for the toolkit's message windows: answers queued by button number
// (999 closed), one per window in order; with none left the window waits for real input.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "quelso2/qmsgwnd.h"

class MessageResponder {
 public:
  MessageResponder() = default;
  // Starts answering with an empty queue (after the toolkit's reset, which unplugs it).
  void plug() {
    answers().clear();
    texts().clear();
    MESSAGERESPONDERP = respond;
  }
  ~MessageResponder() { MESSAGERESPONDERP = nullptr; }
  MessageResponder(const MessageResponder&) = delete;
  MessageResponder& operator=(const MessageResponder&) = delete;

  void answer(MZINTEGER button) { answers().push_back(button); }
  // The markup of every window answered or handed to the user, in order.
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }

 private:
  static std::deque<MZINTEGER>& answers() {
    static std::deque<MZINTEGER> a;
    return a;
  }
  static MZINTEGER respond(const MZSTRING& text) {
    texts().push_back(text.str());
    if (answers().empty()) return 0;
    const MZINTEGER a = answers().front();
    answers().pop_front();
    return a;
  }
};
