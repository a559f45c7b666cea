#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then the same tests in an
# AddressSanitizer + UndefinedBehaviorSanitizer build. Ends with CTest's summary.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1
jobs=$(nproc)

build() { # build DIR [cmake args...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null || return 1
  # A warning's own line may name a library header; the lines before it name the source file and
  # the function it was inlined from, so they are kept too. Of the progress lines ("[ 42%]" from
  # make, "[17/390]" from ninja) one is shown each 5 %, so a long build says how far it is.
  cmake --build "$dir" -j"$jobs" 2>&1 | awk -v dir="$dir" '
    /error:|warning:|note:|Error [0-9]|In file included from|^ +from |In (member )?function|inlined from|In instantiation of|required from/ {
      print; fflush(); next
    }
    match($0, /^\[ *[0-9]+%\]/) { percent = substr($0, 2, RLENGTH - 3) + 0 }
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), n, "/"); percent = int(n[1] * 100 / n[2])
    }
    percent - percent % 5 > shown {
      shown = percent - percent % 5; printf "%s: %d %% built\n", dir, shown; fflush()
    }'
  return "${PIPESTATUS[0]}"
}

status=0
build build || { echo "build failed"; exit 1; }
# Each test carries its own bounds (tests/CMakeLists.txt): its processor time, with CTest's clock a
# last guard only.
(cd build && ctest --output-on-failure -j"$jobs") || status=1

# The initializers that run before main must not reach another unit's state before that unit has
# built it: any such reach is reported, whichever order the units happen to start in.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The autopilot's minutes of play are spent once, in the first build. Each test
# program runs its cases in one process here: the first build ran each case in
# its own, so both a case alone and a case after the others are tried.
build build-asan -DBRELLIES_SANITIZE=ON -DBRELLIES_BENCH=OFF -DBRELLIES_AUTOPILOT=OFF \
  -DBRELLIES_TEST_PER_CASE=OFF || { echo "sanitizer build failed"; exit 1; }
(cd build-asan && ctest --output-on-failure -j"$jobs") || status=1
exit $status
