# Whether the built game is in play, second by second, for the benchmark scripts that measure it
# (sourced, not run). The game is started with its developer variables BRELLIES_FOLLOW_BALL=1
# (its paddle kept under the ball, so that the level goes on) and BRELLIES_STATUS=FILE (its frame
# count and the level's phase written there twice a second).
#
#   play_check_start                   before the first check of a run
#   play_check S PID DISPLAY STATUS    the check at second S of the run: sets play_why (empty
#                                      when the game is in play, else why not), counts the
#                                      seconds in play in play_seconds and keeps the first
#                                      second's reason in play_first_why ("at second S ...")
#   wait_for_second T0 S               sleeps until S seconds after T0 (from date +%s.%N)
#
# In play: the process runs with its window up on DISPLAY, the frame count in STATUS has moved
# on since the last check and the phase is "play" (a message window, such as a level that cannot
# be loaded or the game-over box, stops its frames).
# shellcheck shell=bash
# shellcheck disable=SC2034  # the play_ variables are read by the callers
play_check_start() { play_last_frame=-1 play_seconds=0 play_first_why=''; }

play_check() {
  local second=$1 pid=$2 display=$3 status=$4 frame phase
  frame=$(sed -n 's/.*frame=\([^ ]*\).*/\1/p' "$status" 2>/dev/null | head -n 1)
  phase=$(sed -n 's/.*phase=\([^ ]*\).*/\1/p' "$status" 2>/dev/null | head -n 1)
  if ! kill -0 "$pid" 2>/dev/null; then
    play_why="it had ended"
  elif ! xwininfo -display "$display" -root -tree 2>/dev/null | grep -qi '"Brellies'; then
    play_why="it had no window"
  elif [ -z "$frame" ]; then
    play_why="it had not reported a level in play"
  elif [ "$frame" -le "$play_last_frame" ]; then
    play_why="its frames had stopped (a message window?) at \"$(cat "$status")\""
  elif [ "$phase" != play ]; then
    play_why="its level was not in play: \"$(cat "$status")\""
  else
    play_why=
  fi
  [ -n "$frame" ] && play_last_frame=$frame
  if [ -z "$play_why" ]; then
    play_seconds=$((play_seconds + 1))
  elif [ -z "$play_first_why" ]; then
    play_first_why="at second $second $play_why"
  fi
  return 0
}

# The checks take time of their own: each waits for the next whole second of the window.
wait_for_second() {
  awk -v t0="$1" -v s="$2" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + s - now; if (d > 0) system("sleep " d) }'
}
