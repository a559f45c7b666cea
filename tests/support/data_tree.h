// The build folder's generated data tree (data\, fonts\) as a program folder for tests.
#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "mz8suite/mz8types.h"
#include "platform/platform.h"

inline std::string data_tree() { return std::string(BRELLIES_BINARY_DIR); }
inline MZSTRING data_tree_internal() { return MZSTRING(platform::from_host_path(data_tree()) + "\\"); }

// The data tree linked under FOLDER entry by entry (fonts, what data and data/Brellies hold), with
// data/Brellies a real folder, so that what a program writes there stays in FOLDER; the players and
// the settings are never linked, nor the paths LEFT_OUT names ("data/quelso.qsp").
inline void link_data_tree_entries(const std::filesystem::path& folder, const std::set<std::string>& left_out) {
  namespace fs = std::filesystem;
  const fs::path built(data_tree());
  fs::create_directories(folder / "data" / "Brellies");
  fs::create_symlink(built / "fonts", folder / "fonts");
  for (const char* below : {"data", "data/Brellies"})
    for (const fs::directory_entry& e : fs::directory_iterator(built / below)) {
      const std::string rel = std::string(below) + "/" + e.path().filename().string();
      if (rel != "data/Brellies" && rel != "data/Brellies/players" && rel != "data/Brellies/acfg.cfg" &&
          !left_out.count(rel))
        fs::create_symlink(e.path(), folder / rel);
    }
}
