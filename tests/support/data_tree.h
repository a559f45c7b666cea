// The build folder's generated data tree (data\, fonts\) as a program folder for tests.
#pragma once

#include <string>

#include "mz8suite/mz8types.h"
#include "platform/platform.h"

inline std::string data_tree() { return std::string(BRELLIES_BINARY_DIR); }
inline MZSTRING data_tree_internal() { return MZSTRING(platform::from_host_path(data_tree()) + "\\"); }
