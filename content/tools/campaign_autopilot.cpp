// Plays every campaign level and custom level of a program folder with the
// scripted autopilot for a bounded time and reports how much of each it
// cleared. Usage: campaign_autopilot <program folder> [seconds per level] [report file] [only]
// where ONLY names the files to play, comma-separated ("level22.qfx,ring.qlev").
// Each level is played in a child process of its own, on a fresh start of the
// game with the level's own seed, as many at a time as there are processors, so
// the report does not depend on the order or the number of workers.
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "brellies/core/bdatapaths.h"
#include "content/lib/autopilot.h"
#include "content/lib/game_session.h"
#include "content/lib/tool_args.h"
#include "mz8suite/mz8os.h"
#include "mz8suite/reg.h"
#include "platform/platform.h"

using namespace content;

namespace {

constexpr int kFramesPerSecond = 30;  // the game's frame rate
constexpr int kDefaultSeconds = 360, kMostSeconds = std::numeric_limits<int>::max() / kFramesPerSecond;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 5) {
    std::fprintf(stderr, "usage: %s <program folder> [seconds per level] [report file] [only]\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // A whole decimal number of seconds whose frames a level's budget holds: junk after it, or a time
  // past the budget's range, is refused rather than cut to some other time.
  int seconds = kDefaultSeconds;
  if (argc > 2 && !whole_number(argv[2], 1, kMostSeconds, seconds)) {
    std::fprintf(stderr, "campaign_autopilot: the time per level is a number of seconds from 1 to %d\n", kMostSeconds);
    return 2;
  }
  // The level list needs the program folder only, not a started game.
  MAINDIR = MZSTRING(platform::from_host_path(std::filesystem::absolute(root).lexically_normal().string()) + "\\");
  struct Entry {
    std::string folder, file;
    int level;
  };
  std::vector<Entry> entries;
  const std::string camp = MAINDIR.str() + campaign_folder();
  for (int n = 1; n <= 50; ++n) entries.push_back({camp, campaign_level_file(n).str(), n});
  const std::string custom = MAINDIR.str() + levels_folder();
  std::vector<std::string> found = os_list_names(custom, "*.qlev", false);
  std::sort(found.begin(), found.end());
  for (const std::string& name : found) entries.push_back({custom, name, 10});
  if (argc > 4) {
    const std::string only = std::string(",") + argv[4] + ",";
    std::erase_if(entries, [&](const Entry& e) { return only.find("," + e.file + ",") == std::string::npos; });
  }

  // A child plays one level and sends back "<cleared 0/1> <share> <seconds> <summary>".
  const std::vector<std::optional<std::string>> results = platform::run_in_children(entries.size(), 0, [&](size_t i) {
    if (!start_game_headless(root, 4242)) return std::string();
    const Entry& e = entries[i];
    const AutopilotResult r = autopilot_play(e.folder, e.file, e.level, seconds * kFramesPerSecond, 1000 + unsigned(i));
    char text[320];
    std::snprintf(text, sizeof text, "%d %.17g %d %s", r.cleared ? 1 : 0, r.cleared_share(), r.seconds(),
                  r.summary().c_str());
    return std::string(text);
  });
  std::vector<std::string> lines(entries.size());
  int cleared = 0, longest = 0;
  double share = 0;
  bool failed = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    int c = 0, secs = 0, used = 0;
    double sh = 0;
    if (!results[i] || std::sscanf(results[i]->c_str(), "%d %lg %d %n", &c, &sh, &secs, &used) < 3) {
      std::fprintf(stderr, "campaign_autopilot: playing %s failed\n", entries[i].file.c_str());
      failed = true;
      continue;
    }
    char line[256];
    std::snprintf(line, sizeof line, "autopilot %-16s %s\n", entries[i].file.c_str(), results[i]->c_str() + used);
    lines[i] = line;
    cleared += c;
    share += sh;
    longest = std::max(longest, secs);
  }
  if (failed) return 1;
  std::string report;
  for (const std::string& line : lines) {
    report += line;
    std::fputs(line.c_str(), stdout);
  }
  char total[200];
  std::snprintf(total, sizeof total,
                "autopilot: %d of %zu levels cleared within %d s each, %.1f%% of all their tiles, the longest in %d s\n",
                cleared, entries.size(), seconds, entries.empty() ? 0.0 : 100.0 * share / double(entries.size()),
                longest);
  report += total;
  std::fputs(total, stdout);
  std::fflush(stdout);
  if (argc > 3 && *argv[3]) std::ofstream(argv[3]) << report;
}
