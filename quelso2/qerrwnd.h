// The runtime-error and release-error windows, and the plugging of the toolkit's own windows
// into the error and message hooks.
#pragma once

#include "mz8suite/mz8types.h"

// The runtime-error report (what QRUNTIMEERROR reaches once the toolkit's windows are in):
// after start-up a message window with Ignore & Continue and Fatal, before it a system box
// asking whether to end. A report of the text that is being shown already is not repeated.
void RUNTIMEERRORWINDOW(const MZSTRING& ESTR);
// Unexpected errors for end users: Ignore & Continue or Exit; nothing before start-up.
void QRELEASEERROR(const MZSTRING& ESTR);
// QRUNTIMEERRORP := RUNTIMEERRORWINDOW and QMESSAGEWND5P := MESSAGEWINDOW5. The program does
// this at start; tests that drive windows do it and answer them with MESSAGERESPONDERP.
void install_toolkit_windows();
