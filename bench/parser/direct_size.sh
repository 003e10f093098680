#!/bin/sh
# Object size and compile time of the direct parser (murla --direct)
# against the table parser, with gcc and clang at -O2: for the examples,
# the benchmark's grammar and the grammars of size_grammar.py with about
# 350 and 900 states.  The sizes are the object's code and data (text and
# data as size counts them); both parsers also have the same zeroed
# arrays (bss), shown on their own.  The compile times are the best of
# three.
# Usage, from the top of the checkout after a build: bench/parser/direct_size.sh [murla]
set -e
murla=${1:-build/default/bin/murla}
here=$(cd "$(dirname "$0")" && pwd)
top=$(pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/calc/calc.y examples/reentrant/nested.y "$here/expr.y" "$work"
python3 "$here/size_grammar.py" 6 > "$work/c_size.y"
python3 "$here/size_grammar.py" 15 > "$work/big.y"
cd "$work"
printf '%-10s %6s %-6s %10s %10s %6s %7s %9s %9s\n' grammar states cc table direct ratio bss "table s" "direct s"
for grammar in ${GRAMMARS:-calc nested expr c_size big}; do
  mkdir -p t d
  cp $grammar.y t/ && cp $grammar.y d/
  (cd t && "$top/$murla" -v $grammar.y)
  (cd d && "$top/$murla" --direct $grammar.y)
  states=$(grep -c '^state ' t/$grammar.out)
  for cc in gcc clang; do
    command -v $cc >/dev/null 2>&1 || continue
    for mode in t d; do
      # The best of three compiles, to keep out noise from the rest of the machine.
      best=
      for run in 1 2 3; do
        start=$(date +%s.%N)
        $cc -O2 -w -I"$here" -c -x c $mode/$grammar.tbc -o $mode/$grammar.o
        end=$(date +%s.%N)
        took=$(echo "$end - $start" | bc)
        if [ -z "$best" ] || [ "$(echo "$took < $best" | bc)" = 1 ]; then best=$took; fi
      done
      eval time_$mode=$best
      eval size_$mode=$(size $mode/$grammar.o | awk 'NR == 2 { print $1 + $2 }')
      bss=$(size $mode/$grammar.o | awk 'NR == 2 { print $3 }')
    done
    printf '%-10s %6s %-6s %10s %10s %6.2f %7s %9.2f %9.2f\n' $grammar $states $cc $size_t $size_d \
      "$(echo "$size_d / $size_t" | bc -l)" $bss $time_t $time_d
  done
  rm -rf t d
done
