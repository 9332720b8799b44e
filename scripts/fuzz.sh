#!/usr/bin/env bash
# Runs one fuzz target for a while (clang needed):
#   scripts/fuzz.sh NAME [SECONDS] [WORKERS]
# NAME is tests/fuzz/fuzz_NAME.cpp without the prefix (plist, picture, ...).
# The corpus grows in build/fuzz/corpus/NAME, seeded from the target's
# "// Seeds:" fixtures and its kept inputs; findings land in
# build/fuzz/findings/NAME/. Extra libFuzzer flags: FUZZ_FLAGS="...".
set -euo pipefail
cd "$(dirname "$0")/.."

name=${1:?usage: scripts/fuzz.sh NAME [SECONDS] [WORKERS]}
name=${name#fuzz_}
seconds=${2:-600}
workers=${3:-1}
src=tests/fuzz/fuzz_$name.cpp
if [ ! -f "$src" ]; then
  echo "fuzz.sh: no target $src; there are:" $(ls tests/fuzz/fuzz_*.cpp | sed 's|.*/fuzz_||; s|\.cpp$||') >&2
  exit 2
fi
command -v clang++ >/dev/null || { echo "fuzz.sh: the fuzz targets need clang" >&2; exit 2; }

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$name"

corpus=build/fuzz/corpus/$name
findings=build/fuzz/findings/$name
mkdir -p "$corpus" "$findings"
for pattern in $(sed -n 's|^// Seeds:||p' "$src" | head -1); do
  for f in $pattern; do
    if [ -f "$f" ]; then cp -n "$f" "$corpus/"; fi
  done
done
if [ -d "tests/fuzz/fuzz_$name" ]; then
  find "tests/fuzz/fuzz_$name" -maxdepth 1 -type f -exec cp -n {} "$corpus/" \;
fi

args=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$findings/" -print_final_stats=1)
dict=$(sed -n 's|^// Dictionary:[ ]*||p' "$src" | head -1)
if [ -n "$dict" ]; then args+=(-dict="$dict"); fi
if [ "$workers" -gt 1 ]; then args+=(-fork="$workers" -ignore_crashes=1); fi
# shellcheck disable=SC2086
exec "build/fuzz/tests/fuzz/fuzz_$name" "${args[@]}" ${FUZZ_FLAGS:-} "$corpus"
