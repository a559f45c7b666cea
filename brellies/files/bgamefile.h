// The frame around every game file: whole-file reads and atomic saves of binary fields, with their failures caught.
#pragma once

#include <functional>

#include "mz8suite/mz8types.h"
#include "quelso2/myio.h"

// Reads the file at PATH with fields(); false when it cannot be opened or any
// field fails (an I/O error, a read past the end, a length out of range).
bool read_game_file(const MZSTRING& PATH, const std::function<void(FieldFile&)>& fields);

// Writes fields() to a new file that replaces the one at PATH only once it is
// complete; false when anything fails, the old file then as it was.
bool write_game_file(const MZSTRING& PATH, const std::function<void(FieldFile&)>& fields);

// The centred message window with its texts; the answer (1 the first button,
// MESSAGE_CLOSED closed).
MZINTEGER game_message(const MZSTRING& WS, const MZSTRING& WS1 = MZSTRING(),
                       const MZSTRING& WS2 = MZSTRING(), const MZSTRING& WS3 = MZSTRING());
