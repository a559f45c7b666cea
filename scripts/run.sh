#!/usr/bin/env bash
# Installs the missing Debian packages, builds the program and its data tree
# (nothing else), and starts it with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target program
exec build/brellies "$@"
