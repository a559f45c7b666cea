#!/usr/bin/env bash
# Seeds each fuzz target's corpus with files of its kind: the build's data tree (pictures,
# sounds, fonts, sprite sheets, levels, the help page), the tests' fixture files and the level
# source. Pictures, sounds and fonts are known by their first bytes, whatever their names end in
# (the game's .bmq is a BMP, its .qtg pictures JPEGs, its .qtf fonts TrueType); the game's own
# formats and the help pages by the endings the game reads them by. A target whose first input
# byte chooses a kind gets that byte put before each file. Where ImageMagick's convert is
# installed, small BMP, GIF and PCX seeds of several kinds are made from the data tree's own JPEGs.
# The picture targets (BMP, GIF, PCX and the screen pictures) take no seed over
# SEED_PICTURE_MAX_BYTES (default 32 KiB): libFuzzer sizes its inputs by the largest seed, and a
# full-size picture makes every run of the target decode one (many times slower, and it reaches less).
# Seeds are named by their SHA-1, as libFuzzer names its own, so a second run adds nothing twice.
#
#   fuzz/seed_corpus.sh [BUILD [OUT]]    (default build and fuzz-out): fills OUT/<target>/corpus
#
# SEED_MAX_BYTES (default 1 MiB) leaves larger files out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-fuzz-out}
max=${SEED_MAX_BYTES:-1048576}
picture_max=${SEED_PICTURE_MAX_BYTES:-32768}
if [ ! -d "$build/data" ]; then
  echo "seed_corpus: $build/data is missing (build the data first: cmake --build $build)" >&2
  exit 1
fi
scratch=$(mktemp -d /tmp/seed-corpus-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# The files of the data tree, the fonts and the tests' fixtures within the size limit.
mapfile -t tree < <(find "$build/data" "$build/fonts" tests -type f -size -$((max + 1))c 2>/dev/null | sort)

# The kind of each file of the tree by its first 12 bytes, as the readers know them: bmp, jpeg,
# gif, pcx, wav or font; none for any other file and for shorter ones. The bytes of all files are
# read by one head and one od, one line of hexadecimal a file.
declare -A kind
mapfile -t long < <(find "${tree[@]}" -maxdepth 0 -size +11c)
magics=()
[ ${#long[@]} -eq 0 ] || mapfile -t magics < <(head -q -c 12 -- "${long[@]}" | od -An -v -tx1 -w12 | tr -d ' ')
for i in "${!long[@]}"; do
  case ${magics[$i]} in
    424d*) kind[${long[$i]}]=bmp ;;
    ffd8ff*) kind[${long[$i]}]=jpeg ;;
    474946383761* | 474946383961*) kind[${long[$i]}]=gif ;;
    0a0[0-5]01*) kind[${long[$i]}]=pcx ;;
    52494646????????57415645*) kind[${long[$i]}]=wav ;;
    00010000* | 4f54544f* | 74727565* | 74746366*) kind[${long[$i]}]=font ;;
  esac
done

# The files of the tree of the given kind, one a line.
of_kind() {
  local f
  for f in "${tree[@]}"; do
    if [ "${kind[$f]:-}" = "$1" ]; then printf '%s\n' "$f"; fi
  done
}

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
  local target=$1 prefix=$2 f h octal
  shift 2
  local dir="$out/$target/corpus" given=()
  mkdir -p "$dir"
  for f in "$@"; do
    [ -f "$f" ] || continue
    if [ -n "$prefix" ]; then
      printf -v octal '\\%03o' "$prefix"
      # shellcheck disable=SC2059  # the format is the prefix byte's escape
      { printf "$octal"; cat -- "$f"; } >"$scratch/prefixed-${#given[@]}"
      given+=("$scratch/prefixed-${#given[@]}")
    else
      given+=("$f")
    fi
  done
  [ ${#given[@]} -eq 0 ] && return 0
  sha1sum -- "${given[@]}" | while read -r h f; do cp -f -- "$f" "$dir/$h"; done
}

# The files named on standard input (one a line) of at most picture_max bytes.
small() {
  local f
  while read -r f; do
    if [ "$(stat -c %s -- "$f")" -le "$picture_max" ]; then printf '%s\n' "$f"; fi
  done
}

# seed_list TARGET PREFIX: seed with every file named on standard input, one a line.
seed_list() {
  local list=()
  mapfile -t list
  [ ${#list[@]} -eq 0 ] || seed "$1" "$2" "${list[@]}"
}

of_kind bmp | small | seed_list fuzz_bmp ""
of_kind jpeg | seed_list fuzz_jpeg ""
of_kind wav | seed_list fuzz_wav ""
of_kind font | seed_list fuzz_ttf ""
of_kind gif | small | seed_list fuzz_gif ""
of_kind pcx | small | seed_list fuzz_pcx ""
files qsp | seed_list fuzz_qsp ""
files qsp | seed_list fuzz_sheet ""
files qlev qfx | seed_list fuzz_level ""
files qlev qfx | seed_list fuzz_level_play ""
files dst | seed_list fuzz_dst ""
seed fuzz_level_source "" content/levels.txt
# The help target's first byte chooses the topic the page is shown as: 0, the first.
files js | seed_list fuzz_help_page 0

# Made pictures: a few of the data tree's JPEGs as small GIF, PCX and BMP, in true colour and in
# 16 colours; the BMPs also in 1 and 8 bits a pixel, the 8-bit ones run-length encoded.
if command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick; then
  n=0
  while read -r f; do
    for ext in gif pcx bmp; do
      convert "$f" -resize 80x60 "$scratch/small-$n.$ext" 2>/dev/null || true
      convert "$f" -resize 160x120 -colors 16 "$scratch/colours-$n.$ext" 2>/dev/null || true
    done
    convert "$f" -resize 160x120 -monochrome "$scratch/mono-$n.bmp" 2>/dev/null || true
    convert "$f" -resize 160x120 -colors 256 -compress RLE "BMP3:$scratch/rle-$n.bmp" 2>/dev/null || true
    n=$((n + 1))
  done < <(of_kind jpeg | head -n 3)
  for ext in gif pcx bmp; do
    { ls "$scratch"/*."$ext" 2>/dev/null || true; } | small | seed_list "fuzz_$ext" ""
  done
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
# (0 .gif, 1 .bmp, 2 .pcx, 3 .jpg, 4 .bmq, 5 .qtg); the first four pictures of each ending
# within the picture bound are given in every use.
exts=(gif bmp pcx jpg bmq qtg)
for e in 0 1 2 3 4 5; do
  ext=${exts[$e]}
  mapfile -t list < <({
    files "$ext"
    ls "$scratch"/*."$ext" 2>/dev/null || true
  } | small | head -n 4)
  [ ${#list[@]} -eq 0 ] && continue
  for use in 0 1 2 3; do seed fuzz_screen_picture $((e * 4 + use)) "${list[@]}"; done
done

for d in "$out"/fuzz_*/corpus; do
  echo "$(basename "$(dirname "$d")"): $(find "$d" -type f | wc -l) seeds"
done
