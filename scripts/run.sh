#!/usr/bin/env bash
# Installs the missing Debian packages, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/brellies ]; then
  exec build/brellies "$@"
else
  exec build/brellies_smoke "$@"
fi
