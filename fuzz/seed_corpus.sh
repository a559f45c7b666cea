#!/usr/bin/env bash
# Seeds each fuzz target's corpus with files of its kind: the build's data tree (pictures,
# sounds, fonts, sprite sheets, levels), the tests' fixture files and the level source. A target
# whose first input byte chooses a kind gets that byte put before each file. Where ImageMagick's
# convert is installed, GIF and PCX seeds are made from the data tree's own pictures (the tree
# has none of those kinds). Seeds are named by their SHA-1, as libFuzzer names its own, so a
# second run adds nothing twice.
#
#   fuzz/seed_corpus.sh [BUILD [OUT]]    (default build and fuzz-out): fills OUT/<target>/corpus
#
# SEED_MAX_BYTES (default 1 MiB) leaves larger files out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-fuzz-out}
max=${SEED_MAX_BYTES:-1048576}
if [ ! -d "$build/data" ]; then
  echo "seed_corpus: $build/data is missing (build the data first: cmake --build $build)" >&2
  exit 1
fi
scratch=$(mktemp -d /tmp/seed-corpus-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The files of the data tree, the fonts and the tests' fixtures within the size limit.
mapfile -t tree < <(find "$build/data" "$build/fonts" tests -type f -size -$((max + 1))c 2>/dev/null | sort)

# The files of the tree whose names end in one of the given endings (any letter case), one a line.
files() {
  local f ending
  for f in "${tree[@]}"; do
    for ending in "$@"; do
      if [[ "${f,,}" == *."$ending" ]]; then
        printf '%s\n' "$f"
        break
      fi
    done
  done
}

# seed TARGET PREFIX FILE...: each file into the target's corpus, after the byte PREFIX (0 to
# 255) or as it is when PREFIX is empty.
seed() {
  local target=$1 prefix=$2 f h
  shift 2
  local dir="$out/$target/corpus"
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] || continue
    if [ -n "$prefix" ]; then
      { printf "\\$(printf '%03o' "$prefix")"; cat "$f"; } >"$dir/.seed"
    else
      cat "$f" >"$dir/.seed"
    fi
    h=$(sha1sum "$dir/.seed" | cut -c1-40)
    mv -f "$dir/.seed" "$dir/$h"
  done
}

# seed_each TARGET PREFIX ENDING...: seed with every file of those endings.
seed_each() {
  local target=$1 prefix=$2
  shift 2
  local list=()
  mapfile -t list < <(files "$@")
  [ ${#list[@]} -eq 0 ] || seed "$target" "$prefix" "${list[@]}"
}

seed_each fuzz_bmp "" bmp
seed_each fuzz_jpeg "" jpg jpeg
seed_each fuzz_wav "" wav
seed_each fuzz_ttf "" ttf
seed_each fuzz_qsp "" qsp
seed_each fuzz_sheet "" qsp
seed_each fuzz_level "" qlev qfx
seed_each fuzz_level_play "" qlev qfx
seed_each fuzz_dst "" dst
seed_each fuzz_gif "" gif
seed_each fuzz_pcx "" pcx
seed fuzz_level_source "" content/levels.txt

# Made pictures: a few of the data tree's JPEG pictures as GIF and PCX, small and large.
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
  n=0
  while read -r f; do
    for kind in gif pcx; do
      convert "$f" -resize 160x120 "$scratch/small-$n.$kind" 2>/dev/null || true
      convert "$f" -colors 16 "$scratch/full-$n.$kind" 2>/dev/null || true
    done
    n=$((n + 1))
  done < <(files jpg | head -n 3)
  seed fuzz_gif "" "$scratch"/*.gif
  seed fuzz_pcx "" "$scratch"/*.pcx
fi

# The sprite-file target: the first byte picks the sheet (0 blocks, 1 glyphs, 2 the toolkit's).
seed fuzz_sprite_files 0 "$build/data/Brellies/blocks.qsp"
seed fuzz_sprite_files 1 "$build/data/Brellies/abc.qsp"
seed fuzz_sprite_files 2 "$build/data/quelso.qsp"

# The design target: the first byte picks the kind (0 .qmvd, 1 .qmvi, 2 .qmvs, 3 .qmvc).
kinds=(qmvd qmvi qmvs qmvc)
for k in 0 1 2 3; do
  mapfile -t list < <(files "${kinds[$k]}")
  [ ${#list[@]} -eq 0 ] || seed fuzz_design "$k" "${list[@]}"
done

# The screen-picture target: the low two bits pick the use, the next the file's ending
# (0 .gif, 1 .bmp, 2 .pcx, 3 .jpg, 4 .bmq, 5 .qtg); the first four pictures of each ending are
# given in every use.
exts=(gif bmp pcx jpg bmq qtg)
for e in 0 1 2 3 4 5; do
  ext=${exts[$e]}
  mapfile -t list < <({
    files "$ext"
    ls "$scratch"/*."$ext" 2>/dev/null || true
  } | head -n 4)
  [ ${#list[@]} -eq 0 ] && continue
  for use in 0 1 2 3; do seed fuzz_screen_picture $((e * 4 + use)) "${list[@]}"; done
done

for d in "$out"/fuzz_*/corpus; do
  echo "$(basename "$(dirname "$d")"): $(find "$d" -type f | wc -l) seeds"
done
