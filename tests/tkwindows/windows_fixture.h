// Windows on the null backend: the started toolkit with its fonts and images, the toolkit's own
// error and message windows plugged in, answered by a scripted responder or by scripted input.
#pragma once

#include "quelso2/qerrwnd.h"
#include "quelso2/qmsgwnd.h"
#include "quelso2/qwindow.h"
#include "tests/support/message_responder.h"
#include "tests/tkwidgets/widgets_fixture.h"

class WindowTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    load_resources();
    install_toolkit_windows();
    responder.plug();
    message_window_log().clear();
    errors().clear();
  }
  // Modal-loop steps of a window, as its caller runs them.
  static void window_steps(TWND& w, int steps) {
    for (int i = 0; i < steps; ++i) {
      QMPT = 0;
      UPDATEQUELSO();
      w.MOVE();
    }
  }
  MessageResponder responder;
};
