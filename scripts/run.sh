#!/usr/bin/env bash
# Installs the missing Debian packages, builds the program and its data tree
# (nothing else), and starts it with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target program
# The game once it exists, the platform's smoke program until then (the build names it).
program=$(cat build/program.txt)
if [ ! -f "build/$program" ] || [ ! -x "build/$program" ]; then
  echo "run.sh: build/$program is not a program" >&2
  exit 1
fi
exec "build/$program" "$@"
