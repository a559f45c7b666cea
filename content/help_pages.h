// The sample page of the toolkit's help window: a help script and the picture it shows.
#pragma once

#include <string>
#include <vector>

#include "content/game_pictures.h"

namespace content {

// Under the program folder, "/" separated.
constexpr const char* HELP_SAMPLE_SCRIPT = "data/Parvelle/js/getting_started.js";
std::string help_sample_script();
std::vector<Picture> help_pictures();

}  // namespace content
