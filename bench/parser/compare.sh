#!/bin/sh
# Builds the parser benchmark with each C compiler found (gcc, clang) at
# -O2 and -O3, each in a folder of its own under build/, and runs it on the
# table parser and on the direct parser (murla --direct).
# Usage, from the top of the checkout: bench/parser/compare.sh [statements [runs [stream]]]
set -e
for compiler in gcc clang; do
  command -v "$compiler" >/dev/null 2>&1 || continue
  for level in -O2 -O3; do
    folder=build/bench-$compiler$level
    cmake --preset bench -B "$folder" -DCMAKE_C_COMPILER="$compiler" \
      -DCMAKE_C_FLAGS_RELEASE="$level -DNDEBUG" >/dev/null
    cmake --build "$folder" -j4 --target parser_bench parser_bench_direct >/dev/null
    "$folder/bench/parser_bench" "$@"
    echo
    "$folder/bench/parser_bench_direct" "$@"
    echo
  done
done
