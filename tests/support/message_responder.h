// A scripted responder for the toolkit's message windows: answers queued by button number
// (999 closed), one per window in order, optionally with the text typed into the first edit
// slot; with none left the window waits for real input (or takes the fallback answer, if set).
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
    fallback() = 0;
    MESSAGERESPONDERP = respond;
  }
  ~MessageResponder() { MESSAGERESPONDERP = nullptr; }
  MessageResponder(const MessageResponder&) = delete;
  MessageResponder& operator=(const MessageResponder&) = delete;

  void answer(MZINTEGER button) { answers().push_back({button, false, {}}); }
  // Types TEXT into WEDIT[1] and presses BUTTON.
  void answer(MZINTEGER button, const std::string& text) { answers().push_back({button, true, text}); }
  // The answer of windows met with no answer left (0: they wait for real input).
  void when_empty(MZINTEGER button) { fallback() = button; }
  // The markup of every window answered or handed to the user, in order.
  static std::vector<std::string>& texts() {
    static std::vector<std::string> t;
    return t;
  }

 private:
  struct Answer {
    MZINTEGER button;
    bool types;
    std::string text;
  };
  static std::deque<Answer>& answers() {
    static std::deque<Answer> a;
    return a;
  }
  static MZINTEGER& fallback() {
    static MZINTEGER f = 0;
    return f;
  }
  static MZINTEGER respond(const MZSTRING& text) {
    texts().push_back(text.str());
    if (answers().empty()) return fallback();
    const Answer a = answers().front();
    answers().pop_front();
    if (a.types) WEDIT[1] = MZSTRING(a.text);
    return a.button;
  }
};
