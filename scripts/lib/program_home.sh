# A program folder for the game made from a build, for the scripts that run the built game on a
# data tree of its own (sourced, not run).
#
#   make_program_home BUILD HOME
#
# HOME is made afresh: BUILD's fonts and data linked in, with levels, players and settings of its
# own (the levels and players folders empty, no settings file).
# shellcheck shell=bash
make_program_home() {
  local build=$1 home=$2 f
  rm -rf "$home"
  mkdir -p "$home/data/Brellies/levels" "$home/data/Brellies/players"
  ln -s "$(realpath "$build/fonts")" "$home/fonts"
  for f in "$build"/data/*; do
    [ "$(basename "$f")" = Brellies ] || ln -s "$(realpath "$f")" "$home/data/$(basename "$f")"
  done
  for f in "$build"/data/Brellies/*; do
    case "$(basename "$f")" in levels | players | *.cfg) ;; *) ln -s "$(realpath "$f")" "$home/data/Brellies/$(basename "$f")" ;; esac
  done
}
