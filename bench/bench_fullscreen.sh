#!/usr/bin/env bash
# The game in full screen beside the same game in a window, on Xvfb desktops of 1920 x 1080, 2560 x 1440 and 3840 x 2160, a level in play: CPU share of one core and peak memory, median of five runs each.
#
# Each run starts the game twice as a player does (the sdl backend, no renderer variable), each
# on a fresh Xvfb display of its own of the desktop's size and depth, in the same moment: one
# stays in its window, the other's input presses F4 once the level is up. Both have the first
# campaign level from the command line and a replayed input (BRELLIES_INPUT) that sweeps the
# pointer and throws the ball. The game's developer variables keep its paddle under the ball
# and have it report its frames and the level's phase (scripts/lib/game_in_play.sh), so that
# each second of the window is checked to be play: the game running with its window up, its
# frames going on, the level in play (a game-over box stops them). Once the window is up at
# 640 x 480 and the full-screen game's window has the desktop's size (waited for, at most
# 60 s), and a settling second after, the two games' CPU shares (utime + stime from
# /proc/PID/stat) are read over the same seconds, so that the machine's other work weighs on
# both alike, and their peak resident memory (VmHWM from /proc/PID/status). A run in which
# either game was not in play for the whole window, or did not come up (full screen when asked)
# within the wait, fails with a message and is not counted.
# The aims printed beside the figures: full screen at most 5% of a core and at most 1.5x the
# window's share on the same desktop (the median of the runs' ratios, each of one run's same
# seconds); its peak memory at most the window's plus one surface of the desktop's size.
#
#   bench/bench_fullscreen.sh [SECONDS] [RUNS] [DEPTH]
#
# Defaults 10 s, 5 runs and a depth of 24 (16: a desktop of 16-bit pixels; 30: of 10 bits a colour;
# 8: of 8 bits in true colour, both of pixels SDL has no name for); build/ must hold a build.
#
# BUILD=folder takes another build folder; SIZES="WxH ..." other desktops; SETTLE=s more settling
# seconds (SDL's texture window on two busy cores draws its first full-screen frames of 3840 x 2160
# for seconds); TEXTURE=1 (at 30 bits)
# has both games draw through SDL's texture window: they take the desktop's own visual by
# SDL_VIDEO_X11_WINDOW_VISUALID, whose pixels SDL has no name for (at 8 bits SDL opens no window
# of that visual so).
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/program_home.sh
. scripts/lib/game_in_play.sh
seconds=${1:-10}
runs=${2:-5}
depth=${3:-24}
ready_limit=60  # s for both games to be up, the full-screen one at the desktop's size
settle=${SETTLE:-1}  # s after that before the measured seconds
case "$depth" in
  16 | 24 | 30) server_depth=$depth ;;
  8) server_depth="8 -cc 4" ;;  # a TrueColor visual, not a palette
  *) echo "bench_fullscreen: a depth of 8, 16, 24 or 30, not $depth" >&2; exit 1 ;;
esac
texture=${TEXTURE:-0}
if [ "$texture" = 1 ] && [ "$depth" != 30 ]; then
  echo "bench_fullscreen: TEXTURE=1 at a depth of 30 only, not $depth" >&2
  exit 1
fi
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
  awk -v n=$(((seconds + ready_limit + settle + 2) * 60)) -v f4="$f4" 'BEGIN {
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

# An Xvfb of the desktop's size and depth on a free display, its name left in xvfb_display: a
# number that another program's server takes in the same moment is given up for another (at most
# 20 tries).
start_xvfb() {
  local size=$1 n _
  for _ in $(seq 20); do
    n=$((300 + RANDOM % 600))
    if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
    # shellcheck disable=SC2086 # the class option after the depth
    Xvfb ":$n" -screen 0 "${size}x"$server_depth -nolisten tcp >"$work/xvfb$n.log" 2>&1 &
    local xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    sleep 0.1
    if kill -0 "$xvfb" 2>/dev/null; then
      pids+=("$xvfb")
      xvfb_display=:$n
      return 0
    fi
    wait "$xvfb"
  done
  echo "bench_fullscreen: no Xvfb of ${size}x$depth started (the last said: $(tail -n 1 "$work/xvfb$n.log"))" >&2
  return 1
}

# The game in MODE (window or full) on DISPLAY with the program folder HOME: its pid.
start_game() {
  local mode=$1 display=$2 home=$3
  make_home "$home"
  rm -f "$home/status.txt"
  local visual=
  [ "$texture" = 1 ] && visual=$(xdpyinfo -display "$display" | awk '/default visual id/ { print $4; exit }')
  env DISPLAY="$display" SDL_AUDIODRIVER=dummy BRELLIES_PLATFORM=sdl BRELLIES_HOME="$home" \
    ${visual:+SDL_VIDEO_X11_WINDOW_VISUALID=$visual} \
    BRELLIES_INPUT="$work/$mode.txt" BRELLIES_FOLLOW_BALL=1 BRELLIES_STATUS="$home/status.txt" \
    "$program" "$home/data/Brellies/levels/bench.qlev" >"$home/game.log" 2>&1 &
  echo "$!"
}

# Checks each second of the measured window that the game is in play (in a process of its own, so
# that both games are checked over the same seconds); writes "SECONDS_IN_PLAY FIRST_WHY" to OUT.
watch_play() {
  local t0=$1 pid=$2 display=$3 status=$4 out=$5 s
  play_check_start
  for s in $(seq "$seconds"); do
    wait_for_second "$t0" "$s"
    play_check "$s" "$pid" "$display" "$status"
  done
  echo "$play_seconds $play_first_why" >"$out"
}

# One run: the game in a window and the game in full screen, each on a desktop of its own of the
# same size, measured over the same seconds; prints "window_cpu_pct window_peak_kb full_cpu_pct
# full_peak_kb" or fails. The seconds start once the window has its 640 x 480 and the full-screen
# game the desktop's size (F4 taken), both with a level in play.
one_run() {
  local size=$1 dw dfull game_w game_f t0 t1 gw0 gf0 gw1 gf1 got_w got_f ready=0 i mode
  start_xvfb "$size" || return 1
  dw=$xvfb_display
  start_xvfb "$size" || { stop_all; return 1; }
  dfull=$xvfb_display
  game_w=$(start_game window "$dw" "$work/home-window")
  pids+=("$game_w")
  game_f=$(start_game full "$dfull" "$work/home-full")
  pids+=("$game_f")
  for ((i = 0; i < ready_limit * 5; i++)); do
    got_w=$(window_size "$dw")
    got_f=$(window_size "$dfull")
    if [ "$got_w" = 640x480 ] && [ "$got_f" = "$size" ] &&
      [ -s "$work/home-window/status.txt" ] && [ -s "$work/home-full/status.txt" ]; then
      ready=1
      break
    fi
    if ! kill -0 "$game_w" 2>/dev/null || ! kill -0 "$game_f" 2>/dev/null; then break; fi
    sleep 0.2
  done
  if [ "$ready" = 0 ]; then
    stop_all
    echo "bench_fullscreen: ${size}x$depth: not both up within $ready_limit s: the window ${got_w:-missing} (640x480 wanted), full screen ${got_f:-missing} ($size wanted)" >&2
    return 1
  fi
  sleep "$settle"  # the switch's own first picture of the desktop's size not measured
  t0=$(date +%s.%N)
  gw0=$(ticks "$game_w")
  gf0=$(ticks "$game_f")
  watch_play "$t0" "$game_w" "$dw" "$work/home-window/status.txt" "$work/play-window.txt" &
  local watch_w=$!
  watch_play "$t0" "$game_f" "$dfull" "$work/home-full/status.txt" "$work/play-full.txt" &
  local watch_f=$!
  wait_for_second "$t0" "$seconds"
  t1=$(date +%s.%N)
  gw1=$(ticks "$game_w")
  gf1=$(ticks "$game_f")
  local peak_w peak_f
  peak_w=$(hwm "$game_w")
  peak_f=$(hwm "$game_f")
  wait "$watch_w" "$watch_f"
  stop_all
  for mode in window full; do
    local in_play why
    read -r in_play why <"$work/play-$mode.txt"
    if [ "$in_play" -lt "$seconds" ]; then
      echo "bench_fullscreen: $mode on ${size}x$depth: in play only $in_play of $seconds s: $why" >&2
      return 1
    fi
  done
  awk -v t0="$t0" -v t1="$t1" -v hz="$hz" -v a="$gw0" -v b="$gw1" -v c="$gf0" -v d="$gf1" -v m="$peak_w" -v n="$peak_f" \
    'BEGIN { printf "%.2f %d %.2f %d\n", 100 * (b - a) / hz / (t1 - t0), m, 100 * (d - c) / hz / (t1 - t0), n }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "bench_fullscreen: $runs runs of $seconds s each at a depth of $depth$([ "$texture" = 1 ] && echo ", SDL's texture window"); load before: $(uptime | sed 's/.*load average: //')"
failed=0
for size in $sizes; do
  : >"$work/window.cpu" ; : >"$work/window.mem" ; : >"$work/full.cpu" ; : >"$work/full.mem" ; : >"$work/ratio"
  for _ in $(seq "$runs"); do
    if r=$(one_run "$size"); then
      read -r wcpu wmem fcpu fmem <<<"$r"
      echo "$wcpu" >>"$work/window.cpu"
      echo "$wmem" >>"$work/window.mem"
      echo "$fcpu" >>"$work/full.cpu"
      echo "$fmem" >>"$work/full.mem"
      awk -v f="$fcpu" -v w="$wcpu" 'BEGIN { printf "%.3f\n", (w > 0 ? f / w : 0) }' >>"$work/ratio"
    else
      failed=1
    fi
  done
  [ -s "$work/window.cpu" ] || continue
  wc=$(median <"$work/window.cpu") fc=$(median <"$work/full.cpu") ratio=$(median <"$work/ratio")
  wm=$(median <"$work/window.mem") fm=$(median <"$work/full.mem")
  w=${size%x*} h=${size#*x}
  awk -v size="${size}x$depth" -v wc="$wc" -v fc="$fc" -v ratio="$ratio" -v wm="$wm" -v fm="$fm" -v surf=$((w * h * (depth == 16 ? 2 : 4) / 1024)) \
    -v wr="$(tr '\n' ' ' <"$work/window.cpu")" -v fr="$(tr '\n' ' ' <"$work/full.cpu")" -v rr="$(tr '\n' ' ' <"$work/ratio")" 'BEGIN {
    printf "%s: full screen cpu %.2f%% of a core (runs: %s) beside the window %.2f%% (runs: %s), ratio %.2f (runs: %s); ", size, fc, fr, wc, wr, ratio, rr
    printf "peak memory %.1f MB beside the window %.1f MB (+%.1f MB; a desktop surface is %.1f MB)\n", fm / 1024, wm / 1024, (fm - wm) / 1024, surf / 1024
    printf "fullscreen size=%s cpu_pct=%.2f window_cpu_pct=%.2f ratio=%.2f peak_mb=%.1f window_peak_mb=%.1f cpu_aim=%s ratio_aim=%s memory_aim=%s\n", size, fc, wc, ratio, fm / 1024, wm / 1024,
      fc <= 5 ? "met" : "missed", ratio <= 1.5 ? "met" : "missed", fm <= wm + surf ? "met" : "missed"
  }'
done
echo "bench_fullscreen: load after: $(uptime | sed 's/.*load average: //')"
exit "$failed"
