#!/usr/bin/env bash
# The game replaying a level in a 640 x 480 window beside a peer block-breaking game
# (Debian's lbreakout2), both under one Xvfb display for the same wall time; each
# process's CPU share (of one core, from /proc/PID/stat) and peak memory (VmHWM from
# /proc/PID/status). The aim: the game at most half the peer's CPU share and memory.
# The game starts as a player starts it, with no renderer variable (SDL_RENDER_DRIVER
# given to the script measures that path instead). Each second of the window checks that
# each game is still running with its window up and using the processor: a run in which
# either was not in play for the whole window fails with a message. The last line sums
# it up.
#
#   scripts/bench_side_by_side.sh [SECONDS]     (default 20; build/ must hold a build)
#
# BUILD=folder takes another build folder; SHOT=file.png keeps a screenshot of the
# display at the end of the run (what state both games were in).
#
# Xvfb is installed when missing (as scripts/deps.sh does); the peer and xdotool (which
# keeps the peer in play) are installed for this script only, and when the peer cannot
# be installed the script says so and measures the game alone.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
build=${BUILD:-build}
name=$(cat "$build/program.txt" 2>/dev/null)
program="$build/${name:-brellies}"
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
if [ -n "$peer" ] && ! command -v xdotool >/dev/null; then
  apt_install xdotool || echo "bench_side_by_side: no xdotool: the peer is left in its menu"
fi

work=$(mktemp -d /tmp/bench-side-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program folder: the built data linked in, players, levels and settings of its own.
home="$work/home"
mkdir -p "$home/data/Brellies/levels" "$home/data/Brellies/players"
ln -s "$(realpath "$build/fonts")" "$home/fonts"
for f in "$build"/data/*; do
  [ "$(basename "$f")" = Brellies ] || ln -s "$(realpath "$f")" "$home/data/$(basename "$f")"
done
for f in "$build"/data/Brellies/*; do
  case "$(basename "$f")" in levels | players | *.cfg) ;; *) ln -s "$(realpath "$f")" "$home/data/Brellies/$(basename "$f")" ;; esac
done

# The level: the first campaign level as a level file, played from the command line.
level="$home/data/Brellies/levels/side.qlev"
cp "$build/data/Brellies/camp/level1.qfx" "$level"
# Its input: the paddle swept from side to side, jerked up now and then to throw a held
# ball, a click now and then (60 frames a second, for longer than the run).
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
BRELLIES_PLATFORM=sdl BRELLIES_HOME="$home" BRELLIES_INPUT="$work/input.txt" \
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
sleep 3  # both windows up

# The peer into play with the pointer (its window at 0,0): "Local Game", "Start Original
# Set", then the paddle swept and a click now and then to fire the ball.
if [ -n "$peer_pid" ] && command -v xdotool >/dev/null; then
  xdotool mousemove 180 272 click 1 2>/dev/null
  sleep 1
  xdotool mousemove 180 282 click 1 2>/dev/null
  sleep 2
  peer_state="play: a new game of its original set, the paddle swept by xdotool"
  (
    i=0
    while kill -0 "$peer_pid" 2>/dev/null; do
      xdotool mousemove $((40 + (i * 23) % 560)) 400 2>/dev/null
      ((i % 10 == 0)) && xdotool click 1 2>/dev/null
      i=$((i + 1))
      sleep 0.1
    done
  ) &
  pids+=($!)
fi
sleep 1

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)
t0=$(date +%s.%N)
g0=$(ticks "$game")
p0=0
[ -n "$peer_pid" ] && p0=$(ticks "$peer_pid")
# Each second: whether each game runs, has its window and used the processor since.
window_of() { xwininfo -display "$display" -root -tree 2>/dev/null | grep -qi "$1"; }
game_play=0 peer_play=0 gl=$g0 pl=$p0
for _ in $(seq "$seconds"); do
  sleep 1
  gn=$(ticks "$game")
  kill -0 "$game" 2>/dev/null && window_of '"Brellies' && [ "$gn" -gt "$gl" ] && game_play=$((game_play + 1))
  gl=$gn
  if [ -n "$peer_pid" ]; then
    pn=$(ticks "$peer_pid")
    kill -0 "$peer_pid" 2>/dev/null && window_of 'lbreakout' && [ "$pn" -gt "$pl" ] && peer_play=$((peer_play + 1))
    pl=$pn
  fi
done
t1=$(date +%s.%N)
g1=$(ticks "$game")
gm=$(hwm "$game")
p1=0 pm=0
if [ -n "$peer_pid" ]; then
  p1=$(ticks "$peer_pid")
  pm=$(hwm "$peer_pid")
  command -v import >/dev/null && import -display "$display" -window root "${SHOT:-/dev/null}" 2>/dev/null
fi

failed=0
if [ "$game_play" -lt "$seconds" ]; then
  echo "bench_side_by_side: the game was in play only ${game_play} of ${seconds} s (see $program and its log)" >&2
  failed=1
fi
if [ -n "$peer_pid" ] && [ "$peer_play" -lt "$seconds" ]; then
  echo "bench_side_by_side: the peer was in play only ${peer_play} of ${seconds} s" >&2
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
