#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (fuzz/CMakeLists.txt) and runs each
# for a bounded time, starting from its seed corpus (project/fuzz_seeds for
# project_file_fuzz). Usage: scripts/fuzz.sh [SECONDS] [BUILD_FOLDER]
# Without clang and its fuzzer runtime it says so and succeeds, so that
# `make test` still works where only the ordinary compiler is installed.
set -euo pipefail

seconds=${1:-60}
build=${2:-build-fuzz}
root=$(cd "$(dirname "$0")/.." && pwd)

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ not found; fuzz targets skipped"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cc"
if ! clang++ -fsanitize=fuzzer,address "$probe/p.cc" -o "$probe/p" >/dev/null 2>&1; then
  echo "fuzz: clang++ cannot build fuzz targets (libclang-rt missing?); fuzz targets skipped"
  exit 0
fi

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  CXX=clang++ cmake -S "$root/fuzz" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi
cmake --build "$build" -j "${JOBS:-2}"

status=0
for target in "$build"/*_fuzz; do
  # Only the programs: the corpus folders beside them end in "_fuzz" too.
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$build/corpus-$name"
  mkdir -p "$corpus"
  seeds=()
  [ "$name" = project_file_fuzz ] && seeds=("$root/project/fuzz_seeds")
  echo "fuzz: running $name for $seconds s"
  # -rss_limit_mb keeps memory in proportion; -timeout catches hangs.
  if ! "$target" "$corpus" "${seeds[@]}" -max_total_time="$seconds" -max_len=65536 \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$build/" 2>"$build/$name.log"; then
    echo "fuzz: $name FAILED; see $build/$name.log and the crash-* file in $build" >&2
    tail -40 "$build/$name.log" >&2
    status=1
  else
    grep -E "^#[0-9]+.*DONE|Done [0-9]+ runs" "$build/$name.log" | tail -1 || true
  fi
done
exit $status
