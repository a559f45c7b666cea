#!/usr/bin/env bash
# Installs the missing Debian packages, builds the program and its data tree
# (nothing else) in the project folder, and starts it with the arguments given in the folder
# the script was started in, where the game counts every relative name from.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
(
  cd "$project"
  scripts/deps.sh
  # Configured only when the build folder has no build system yet: the build step runs CMake
  # again by itself when a CMake file changed.
  if [ ! -f build/CMakeCache.txt ] || { [ ! -f build/Makefile ] && [ ! -f build/build.ninja ]; }; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build build -j"$(nproc)" --target program
)
exec "$project/build/brellies" "$@"
