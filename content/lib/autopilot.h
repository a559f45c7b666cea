// A scripted player for the campaign checks: it plays a level through the
// game's own frame loop on the null backend, keeping the paddle under the
// ball, aiming the bounce at what is left and fetching falling keys.
#pragma once

#include <string>

namespace content {

struct AutopilotResult {
  int to_do = 0;        // tiles, lights and switches at the start
  int left = 0;         // still there at the end
  int frames = 0;       // frames played
  int balls_lost = 0;
  int keys_caught = 0;
  double damage = 0;    // paddle health lost (the autopilot's paddle never dies)
  bool cleared = false;
  // "cleared in 41 s" or "87% cleared in 240 s, 6 of 40 left"; with the balls
  // lost in play.
  std::string summary() const;
  double cleared_share() const { return to_do ? double(to_do - left) / to_do : 1.0; }
  int seconds() const;  // of play, rounded
};

// Plays the level file PATH + FILE (internal paths, MAINDIR set and the game's
// start-up done) as campaign level LEVEL for at most MAX_FRAMES frames. With
// AUTOPILOT_TRACE=N in the environment the first N frames print the ball and
// the paddle on stderr.
AutopilotResult autopilot_play(const std::string& path, const std::string& file, int level, int max_frames,
                               unsigned seed);

}  // namespace content
