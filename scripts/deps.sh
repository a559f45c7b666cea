#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the content tools need,
# running apt-get update first when anything is missing. xfonts-base gives the virtual X servers
# of the tests the core fonts every X desktop has, with which SDL shows its message boxes
# (BRELLIES_TEST_CORE_FONTS=0 runs the tests as without it).
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libjpeg62-turbo-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-comfortaa fonts-league-spartan fonts-bebas-neue
  xvfb xauth xfonts-base imagemagick sox
  xdg-utils
)
# One query for all of them: each dpkg-query reads the whole package database.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
