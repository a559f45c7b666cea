#!/usr/bin/env bash
# The game in full screen beside the same game in a window, on Xvfb desktops of 1920 x 1080, 2560 x 1440 and 3840 x 2160, a level in play: CPU share of one core and peak memory, median of five runs each.
#
# Each run starts the game as a player does (the sdl backend, no renderer variable) on a
# fresh Xvfb display of the desktop's size and depth, with the first campaign level from the
# command line and a replayed input (BRELLIES_INPUT) that sweeps the pointer and throws the
# ball; in the full-screen runs the input presses F4 once the level is up. The game's
# developer variables keep its paddle under the ball and have it report its frames and the
# level's phase (scripts/lib/game_in_play.sh), so that each second of the window is checked to
# be play: the game running with its window up, its frames going on, the level in play (a
# game-over box stops them). After a settling time the game's CPU share (utime + stime from
# /proc/PID/stat over the measured seconds) and its peak resident memory (VmHWM from
# /proc/PID/status) are read. A run in which the game was not in play for the whole window,
# or did not go full screen when asked, fails with a message and is not counted.
# The aims printed beside the figures: full screen at most 5% of a core and at most 1.5x the
# window's share on the same desktop; its peak memory at most the window's plus one surface
# of the desktop's size.
#
#   bench/bench_fullscreen.sh [SECONDS] [RUNS] [DEPTH]
#
# Defaults 10 s, 5 runs and a depth of 24 (16: a desktop of 16-bit pixels); build/ must hold a
# build.
#
# BUILD=folder takes another build folder; SIZES="WxH ..." other desktops.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/program_home.sh
. scripts/lib/game_in_play.sh
seconds=${1:-10}
runs=${2:-5}
depth=${3:-24}
case "$depth" in
  16 | 24) ;;
  *) echo "bench_fullscreen: a depth of 16 or 24, not $depth" >&2; exit 1 ;;
esac
build=${BUILD:-build}
sizes=${SIZES:-"1920x1080 2560x1440 3840x2160"}
program="$build/brellies"
if [ ! -x "$program" ]; then
  echo "bench_fullscreen: $program is not built" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "bench_fullscreen: Xvfb is missing (scripts/deps.sh)" >&2; exit 1; }

work=$(mktemp -d /tmp/bench-fullscreen-XXXXXX)
pids=()
stop_all() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# The program folder (scripts/lib/program_home.sh) with the level the runs play.
make_home() {
  make_program_home "$build" "$1"
  cp "$build/data/Brellies/camp/level1.qfx" "$1/data/Brellies/levels/bench.qlev"
}

# The input: F4 pressed at frame 60 when asked, then the pointer swept from side to side,
# jerked up now and then to throw a held ball, a click now and then (60 frames a second).
make_input() {
  local out=$1 f4=$2
  awk -v n=$(((seconds + 12) * 60)) -v f4="$f4" 'BEGIN {
    for (f = 1; f <= n; f++) {
      printf "frame %d\n", f
      if (f4 && f == 60) printf "KeyDown vk=0x73 scan=0x3E\n"
      if (f4 && f == 62) printf "KeyUp vk=0x73 scan=0x3E\n"
      x = 40 + (f * 7) % 560
      y = f % 90 == 10 ? 340 : 440
      printf "MouseMove x=%d y=%d\n", x, y
      if (f % 45 == 20) printf "MouseDown x=%d y=%d button=1 buttons=1\n", x, y
      if (f % 45 == 22) printf "MouseUp x=%d y=%d button=1\n", x, y
    }
    printf "Close\n"
  }' >"$out"
}
make_input "$work/window.txt" 0
make_input "$work/full.txt" 1

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
hwm() { awk '/VmHWM/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)

# The game's window size as the X server has it (the first top-level window that is not
# the root), e.g. 2560x1440.
window_size() {
  xwininfo -display "$1" -root -tree 2>/dev/null | awk '/"Brellies/ { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) { split($i, a, "+"); print a[1]; exit } }'
}

# One run: prints "cpu_pct peak_kb" or fails.
one_run() {
  local size=$1 mode=$2 status="$work/status.txt"
  local display=:$((300 + RANDOM % 600))
  while [ -e "/tmp/.X11-unix/X${display#:}" ] || [ -e "/tmp/.X${display#:}-lock" ]; do display=:$((300 + RANDOM % 600)); done
  Xvfb "$display" -screen 0 "${size}x${depth}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
  local xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
  make_home "$work/home"
  rm -f "$status"
  DISPLAY=$display SDL_AUDIODRIVER=dummy BRELLIES_PLATFORM=sdl BRELLIES_HOME="$work/home" \
    BRELLIES_INPUT="$work/$mode.txt" BRELLIES_FOLLOW_BALL=1 BRELLIES_STATUS="$status" \
    "$program" "$work/home/data/Brellies/levels/bench.qlev" >"$work/game.log" 2>&1 &
  local game=$!
  pids+=("$game")
  sleep 4  # the level up, full screen taken
  local want=640x480
  [ "$mode" = full ] && want=$size
  local got
  got=$(window_size "$display")
  local t0 g0 t1 g1 peak s
  t0=$(date +%s.%N)
  g0=$(ticks "$game")
  play_check_start
  for s in $(seq "$seconds"); do
    wait_for_second "$t0" "$s"
    play_check "$s" "$game" "$display" "$status"
  done
  t1=$(date +%s.%N)
  g1=$(ticks "$game")
  peak=$(hwm "$game")
  stop_all
  if [ "$got" != "$want" ]; then
    echo "bench_fullscreen: $mode on ${size}x$depth: the window was ${got:-missing}, not $want" >&2
    return 1
  fi
  if [ "$play_seconds" -lt "$seconds" ]; then
    echo "bench_fullscreen: $mode on ${size}x$depth: in play only $play_seconds of $seconds s: $play_first_why" >&2
    return 1
  fi
  awk -v a="$g0" -v b="$g1" -v t0="$t0" -v t1="$t1" -v hz="$hz" -v m="$peak" 'BEGIN { printf "%.2f %d\n", 100 * (b - a) / hz / (t1 - t0), m }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "bench_fullscreen: $runs runs of $seconds s each at a depth of $depth; load before: $(uptime | sed 's/.*load average: //')"
failed=0
for size in $sizes; do
  : >"$work/window.cpu" ; : >"$work/window.mem" ; : >"$work/full.cpu" ; : >"$work/full.mem"
  for _ in $(seq "$runs"); do
    for mode in window full; do
      if r=$(one_run "$size" "$mode"); then
        echo "${r% *}" >>"$work/$mode.cpu"
        echo "${r#* }" >>"$work/$mode.mem"
      else
        failed=1
      fi
    done
  done
  [ -s "$work/window.cpu" ] && [ -s "$work/full.cpu" ] || continue
  wc=$(median <"$work/window.cpu") fc=$(median <"$work/full.cpu")
  wm=$(median <"$work/window.mem") fm=$(median <"$work/full.mem")
  w=${size%x*} h=${size#*x}
  awk -v size="${size}x$depth" -v wc="$wc" -v fc="$fc" -v wm="$wm" -v fm="$fm" -v surf=$((w * h * (depth == 16 ? 2 : 4) / 1024)) \
    -v wr="$(tr '\n' ' ' <"$work/window.cpu")" -v fr="$(tr '\n' ' ' <"$work/full.cpu")" 'BEGIN {
    printf "%s: full screen cpu %.2f%% of a core (runs: %s) beside the window %.2f%% (runs: %s), ratio %.2f; ", size, fc, fr, wc, wr, fc / wc
    printf "peak memory %.1f MB beside the window %.1f MB (+%.1f MB; a desktop surface is %.1f MB)\n", fm / 1024, wm / 1024, (fm - wm) / 1024, surf / 1024
    printf "fullscreen size=%s cpu_pct=%.2f window_cpu_pct=%.2f ratio=%.2f peak_mb=%.1f window_peak_mb=%.1f cpu_aim=%s ratio_aim=%s memory_aim=%s\n", size, fc, wc, fc / wc, fm / 1024, wm / 1024,
      fc <= 5 ? "met" : "missed", fc <= 1.5 * wc ? "met" : "missed", fm <= wm + surf ? "met" : "missed"
  }'
done
echo "bench_fullscreen: load after: $(uptime | sed 's/.*load average: //')"
exit "$failed"
