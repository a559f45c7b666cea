#!/usr/bin/env bash
# The game replaying a level in a 640 x 480 window beside a peer block-breaking game
# (Debian's lbreakout2), both under one Xvfb display for the same wall time; each
# process's CPU share (of one core, from /proc/PID/stat) and peak memory (VmHWM from
# /proc/PID/status). The aim: the game at most half the peer's CPU share and memory.
# The game starts as a player starts it, with no renderer variable (SDL_RENDER_DRIVER
# given to the script measures that path instead).
#
# Both games are kept in play for the whole window, and each second checks it:
# - the game, with its developer variables: BRELLIES_FOLLOW_BALL keeps its paddle under the
#   ball, and BRELLIES_STATUS has it write twice a second its frame count and the level's phase;
#   it is in play while it runs with its window up, its frame count moves on and the phase is
#   "play" (a message window, such as a level that cannot be loaded or the game-over box,
#   stops its frames);
# - the peer, swept and clicked by xdotool: in play while its play screen's frame is shown
#   (as it was when its game began) and the playfield moves.
# A window in which either was not in play for a second fails with a message and is not
# compared. The last line sums it up.
#
#   scripts/bench_side_by_side.sh [SECONDS]     (default 20; build/ must hold a build)
#
# BUILD=folder takes another build folder; LEVEL=file plays that level file in place of the
# first campaign level; SHOT=file.png keeps a screenshot of the display at the end of the run
# (what state both games were in).
#
# Xvfb is installed when missing (as scripts/deps.sh does); the peer, xdotool (which keeps the
# peer in play) and ImageMagick (which looks at the peer's screen) are installed for this script
# only, and when the peer cannot be installed the script says so and measures the game alone.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/program_home.sh
. scripts/lib/game_in_play.sh
seconds=${1:-20}
build=${BUILD:-build}
program="$build/brellies"
if [ ! -f "$program" ] || [ ! -x "$program" ]; then
  echo "bench_side_by_side: $program is not built (cmake --build $build --target program)" >&2
  exit 1
fi

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
apt_install() {
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq >/dev/null 2>&1
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "$@" >/dev/null 2>&1
}
if ! installed xvfb; then
  echo "Installing: xvfb"
  apt_install xvfb xauth || { echo "bench_side_by_side: xvfb cannot be installed" >&2; exit 1; }
fi
peer=/usr/games/lbreakout2
if [ ! -x "$peer" ]; then
  echo "Installing the peer for this benchmark: lbreakout2"
  apt_install lbreakout2 || true
fi
if [ ! -x "$peer" ]; then
  echo "bench_side_by_side: lbreakout2 cannot be installed; the peer is skipped"
  peer=
fi
if [ -n "$peer" ] && { ! command -v xdotool >/dev/null || ! command -v import >/dev/null; }; then
  apt_install xdotool imagemagick
  if ! command -v xdotool >/dev/null || ! command -v import >/dev/null; then
    echo "bench_side_by_side: xdotool and ImageMagick cannot be installed; the peer is skipped"
    peer=
  fi
fi

work=$(mktemp -d /tmp/bench-side-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder (scripts/lib/program_home.sh).
home="$work/home"
make_program_home "$build" "$home"

# The level: the first campaign level as a level file, played from the command line.
level="$home/data/Brellies/levels/side.qlev"
cp "${LEVEL:-$build/data/Brellies/camp/level1.qfx}" "$level"
# Its input: the paddle swept from side to side (the game puts it under the ball), jerked up
# now and then to throw a held ball, a click now and then (60 frames a second, for longer than
# the run).
frames=$((seconds * 60 + 1200))
awk -v n="$frames" 'BEGIN {
  for (f = 1; f <= n; f++) {
    x = 40 + (f * 7) % 560
    y = f % 90 == 10 ? 340 : 440
    printf "frame %d\nMouseMove x=%d y=%d\n", f, x, y
    if (f % 45 == 20) printf "MouseDown x=%d y=%d button=1 buttons=1\n", x, y
    if (f % 45 == 22) printf "MouseUp x=%d y=%d button=1\n", x, y
  }
}' >"$work/input.txt"

display=:$((90 + RANDOM % 100))
# The game's window is centred on the display, the peer's at its top-left: side by side.
Xvfb "$display" -screen 0 2000x560x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display SDL_AUDIODRIVER=dummy

# The game picks its own way to present; a renderer given to the script is passed on.
render=${SDL_RENDER_DRIVER:-"its own choice"}
status="$work/status.txt"
BRELLIES_PLATFORM=sdl BRELLIES_HOME="$home" BRELLIES_INPUT="$work/input.txt" \
  BRELLIES_FOLLOW_BALL=1 BRELLIES_STATUS="$status" \
  "$program" "$level" >"$work/game.log" 2>&1 &
game=$!
pids+=($game)

peer_pid=
peer_state="not run"
if [ -n "$peer" ]; then
  HOME="$work/peer-home" SDL_VIDEO_WINDOW_POS=0,0 "$peer" >"$work/peer.log" 2>&1 &
  peer_pid=$!
  pids+=($peer_pid)
  peer_state="its menu"
fi
# The peer's screen (its window at 0,0), and the part of it named by a geometry.
peer_screen() { import -display "$display" -window root -crop 640x480+0+0 +repage "$1" 2>/dev/null; }
# How many pixels of the part GEOMETRY of two pictures differ by more than a little.
differing() { compare -metric AE -fuzz 8% "$1[$3]" "$2[$3]" null: 2>&1 | awk '{ print int($1) }'; }
# The frame at the left of the peer's playfield, and the playfield itself.
peer_frame=38x300+0+20 peer_field=560x440+40+20

# Both windows up: the game's status, the peer's menu drawn (its screen no longer black).
for _ in $(seq 40); do
  ready=1
  [ -s "$status" ] || ready=0
  if [ -n "$peer_pid" ]; then
    peer_screen "$work/peer.png" &&
      [ "$(convert "$work/peer.png" -format '%[fx:int(1000*mean)]' info: 2>/dev/null || echo 0)" -gt 50 ] || ready=0
  fi
  [ "$ready" -eq 1 ] && break
  sleep 0.5
done
sleep 1

# The peer into play with the pointer: "Local Game", "Start Original Set", then the paddle
# swept, a click now and then to fire the ball, and a continue bought when its lives are lost.
if [ -n "$peer_pid" ]; then
  # Its window takes the keys (there is no window manager to give it the focus).
  peer_window=$({ xdotool search --pid "$peer_pid"; xdotool search --class lbreakout2; } 2>/dev/null | head -n 1)
  [ -n "$peer_window" ] && xdotool windowfocus "$peer_window" 2>/dev/null
  xdotool mousemove 180 270 click 1 2>/dev/null
  sleep 1
  xdotool mousemove 180 280 click 1 2>/dev/null
  sleep 2
  xdotool click 1 2>/dev/null
  peer_state="play: a new game of its original set, the paddle swept by xdotool"
  (
    i=0
    while kill -0 "$peer_pid" 2>/dev/null; do
      xdotool mousemove $((40 + (i * 23) % 560)) 400 2>/dev/null
      ((i % 10 == 0)) && xdotool click 1 2>/dev/null
      # Its lost lives bought back ("Do you want to buy a continue? y/n").
      xdotool key y 2>/dev/null
      i=$((i + 1))
      sleep 0.1
    done
  ) &
  pids+=($!)
  sleep 1
  # Its play screen as the game began: the frame later checks look for.
  peer_screen "$work/peer-play.ppm"
  cp "$work/peer-play.ppm" "$work/peer-last.ppm"
fi
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N)
g0=$(ticks "$game")
p0=0
[ -n "$peer_pid" ] && p0=$(ticks "$peer_pid")
# Each second: whether each game is in play (see the top; the game's check is
# scripts/lib/game_in_play.sh), and why not where it is not.
peer_play=0 peer_why=
play_check_start
for s in $(seq "$seconds"); do
  wait_for_second "$t0" "$s"
  play_check "$s" "$game" "$display" "$status"
  if [ -n "$peer_pid" ]; then
    why=
    if ! kill -0 "$peer_pid" 2>/dev/null; then
      why="it had ended"
    elif ! peer_screen "$work/now.ppm"; then
      why="its screen could not be read"
    else
      # A passing screen (its lives run out and a continue bought at once) gets a second look.
      if [ "$(differing "$work/peer-play.ppm" "$work/now.ppm" "$peer_frame")" -gt 300 ]; then
        sleep 0.3
        peer_screen "$work/now.ppm"
      fi
      if [ "$(differing "$work/peer-play.ppm" "$work/now.ppm" "$peer_frame")" -gt 300 ]; then
        why="its play screen was gone (its menu, or the end of its game)"
      elif [ "$(differing "$work/peer-last.ppm" "$work/now.ppm" "$peer_field")" -lt 20 ]; then
        why="its playfield had stood still for a second"
      fi
      mv -f "$work/now.ppm" "$work/peer-last.ppm"
    fi
    if [ -z "$why" ]; then
      peer_play=$((peer_play + 1))
    elif [ -z "$peer_why" ]; then
      peer_why="at second $s $why"
    fi
  fi
done
t1=$(date +%s.%N)
g1=$(ticks "$game")
gm=$(hwm "$game")
game_play=$play_seconds game_why=$play_first_why
p1=0 pm=0
if [ -n "$peer_pid" ]; then
  p1=$(ticks "$peer_pid")
  pm=$(hwm "$peer_pid")
fi
[ -n "${SHOT:-}" ] && command -v import >/dev/null && import -display "$display" -window root "$SHOT" 2>/dev/null

failed=0
if [ "$game_play" -lt "$seconds" ]; then
  echo "bench_side_by_side: the game was in play only ${game_play} of ${seconds} s: ${game_why}" >&2
  sed 's/^/  game: /' "$work/game.log" | tail -n 5 >&2
  failed=1
fi
if [ -n "$peer_pid" ] && [ "$peer_play" -lt "$seconds" ]; then
  echo "bench_side_by_side: the peer was in play only ${peer_play} of ${seconds} s: ${peer_why}" >&2
  failed=1
fi
share() { awk -v a="$1" -v b="$2" -v t0="$t0" -v t1="$t1" -v hz="$hz" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / (t1 - t0) }'; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
gcpu=$(share "$g0" "$g1")
gmb=$(mb "$gm")
echo "game (renderer: $render): cpu ${gcpu}% of a core, peak memory ${gmb} MB, in play ${game_play} of ${seconds} s"
if [ -n "$peer_pid" ]; then
  pcpu=$(share "$p0" "$p1")
  pmb=$(mb "$pm")
  echo "peer lbreakout2 ($peer_state): cpu ${pcpu}% of a core, peak memory ${pmb} MB, in play ${peer_play} of ${seconds} s"
  verdict=$(awk -v gc="$gcpu" -v pc="$pcpu" -v gm="$gm" -v pm="$pm" 'BEGIN {
    c = (gc <= pc / 2) ? "met" : "missed"; m = (gm <= pm / 2) ? "met" : "missed"
    printf "cpu_aim=%s memory_aim=%s", c, m }')
  [ "$failed" -eq 0 ] || verdict="not_compared: a game was not in play for the whole window"
  echo "side_by_side seconds=$seconds game_in_play_s=$game_play game_cpu_pct=$gcpu game_peak_mb=$gmb peer_in_play_s=$peer_play peer_cpu_pct=$pcpu peer_peak_mb=$pmb $verdict"
else
  echo "side_by_side seconds=$seconds game_cpu_pct=$gcpu game_peak_mb=$gmb peer=skipped"
fi
exit "$failed"
