// Plays every campaign level and custom level of a program folder with the
// scripted autopilot for a bounded time and reports how much of each it
// cleared. Usage: campaign_autopilot <program folder> [seconds per level] [report file] [only]
// where ONLY names the files to play, comma-separated ("level22.qfx,ring.qlev").
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "content/lib/autopilot.h"
#include "content/lib/game_session.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"

using namespace content;

int main(int argc, char** argv) {
  if (argc < 2 || argc > 5) {
    std::fprintf(stderr, "usage: %s <program folder> [seconds per level] [report file] [only]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 240;
  if (seconds <= 0) {
    std::fprintf(stderr, "campaign_autopilot: the time per level is a number of seconds above 0\n");
    return 2;
  }
  if (!start_game_headless(root, 4242)) {
    std::fprintf(stderr, "campaign_autopilot: the platform does not start\n");
    return 1;
  }
  struct Entry {
    std::string folder, file;
    int level;
  };
  std::vector<Entry> entries;
  const std::string camp = MAINDIR.str() + "data\\Brellies\\camp\\";
  for (int n = 1; n <= 50; ++n) entries.push_back({camp, "level" + std::to_string(n) + ".qfx", n});
  const std::string custom = MAINDIR.str() + "data\\Brellies\\levels\\";
  std::vector<platform::DirEntry> found;
  platform::list_dir(custom, found);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  {
    for (const platform::DirEntry& e : found)
      if (!e.is_dir && e.name.size() > 5 && e.name.substr(e.name.size() - 5) == ".qlev")
        entries.push_back({custom, e.name, 10});
  }

  if (argc > 4) {
    const std::string only = std::string(",") + argv[4] + ",";
    std::erase_if(entries, [&](const Entry& e) { return only.find("," + e.file + ",") == std::string::npos; });
  }
  std::string report;
  int cleared = 0;
  double share = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    AutopilotResult r = autopilot_play(e.folder, e.file, e.level, seconds * 30, 1000 + unsigned(i));
    char line[256];
    std::snprintf(line, sizeof line, "autopilot %-16s %s\n", e.file.c_str(), r.summary().c_str());
    report += line;
    std::fputs(line, stdout);
    std::fflush(stdout);
    cleared += r.cleared;
    share += r.cleared_share();
  }
  char total[160];
  std::snprintf(total, sizeof total, "autopilot: %d of %zu levels cleared, %.1f%% of all their tiles\n", cleared,
                entries.size(), entries.empty() ? 0.0 : 100.0 * share / double(entries.size()));
  report += total;
  std::fputs(total, stdout);
  std::fflush(stdout);
  if (argc > 3 && *argv[3]) std::ofstream(argv[3]) << report;
  end_game_headless();
}
