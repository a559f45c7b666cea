// qos: the toolkit's file-size query and system message-box wrapper.
#pragma once

#include <cstdint>

#include "mz8suite/mz8types.h"

// Button and icon flags of QWINMESSAGEBOX, as the system's message boxes take them.
constexpr uint32_t MB_OK = 0x00;
constexpr uint32_t MB_OKCANCEL = 0x01;
constexpr uint32_t MB_ABORTRETRYIGNORE = 0x02;
constexpr uint32_t MB_YESNOCANCEL = 0x03;
constexpr uint32_t MB_YESNO = 0x04;
constexpr uint32_t MB_RETRYCANCEL = 0x05;
constexpr uint32_t MB_ICONHAND = 0x10;
constexpr uint32_t MB_ICONQUESTION = 0x20;
constexpr uint32_t MB_ICONEXCLAMATION = 0x30;
constexpr uint32_t MB_ICONASTERISK = 0x40;

// Size in bytes of the first entry a search for FILENAME finds (wildcards
// allowed); 0 for a missing file, an empty file and a folder.
int64_t GETHUGEFILESIZE(const MZFILEPATH& FILENAME);

// Shows the system message box with that body, caption and flags and returns
// the code of the button chosen (IDOK 1 ... IDNO 7); 0 when it cannot be shown.
// WINHANDLE, the owner window, has no part to play here.
MZINTEGER QWINMESSAGEBOX(intptr_t WINHANDLE, const MZSTRING& STR, const MZSTRING& TITLE,
                         uint32_t BUTTONS);
