#!/usr/bin/env bash
# murla as a user meets it, end to end:
#
#   tests/package/check.sh <murla build folder> <scratch folder>
#
# 1. installs the build into <scratch>/prefix and checks the layout;
# 2. builds this folder's project against that prefix with find_package and
#    murla_target, in parallel, runs both of its parsers and checks the
#    file names in their #line directives;
# 3. edits a grammar and checks that the next build generates it again;
#    builds cxx/, a project that enables only C++, and runs its parser;
# 4. moves the prefix and runs the moved murla by hand, with VEZUZERO unset
#    and no murla on PATH;
# 5. builds the project with murla pulled in through add_subdirectory;
# 6. makes the Debian package, unpacks it and runs its murla.
set -euo pipefail

build=$(realpath "$1")
scratch=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)

fail() {
    echo "package check: $*" >&2
    exit 1
}

# quiet <command...>: runs the command, showing its output only if it fails.
quiet() {
    local log="$scratch/last.log"
    "$@" >"$log" 2>&1 || {
        cat "$log"
        fail "failed: $*"
    }
}

# expect <what> <expected output> <command...>: runs the command on the
# sums (or ranges) below and compares what it prints.
sums=$'1 + 2 + 3\n4 +\n10\n'
ranges=$'3\n12\n7\n'
expect() {
    local what=$1 expected=$2 input=$3
    shift 3
    local got
    got=$(printf '%s' "$input" | "$@") || true
    [ "$got" = "$expected" ] || fail "$what printed '$got', not '$expected'"
}

# layout <root>: an installed murla's files under <root>; bin/ holds the
# program alone.
layout() {
    local root=$1
    [ "$(ls "$root/bin")" = murla ] || fail "$root/bin holds $(ls "$root/bin" | tr '\n' ' ')"
    for file in share/murla/murla.sim share/murla/murla.hai share/man/man1/murla.1; do
        [ -f "$root/$file" ] || fail "$root/$file is missing"
    done
    for file in murlaConfig.cmake murlaConfigVersion.cmake murla_target.cmake murla_line_names.cmake murla_mode_check.cmake; do
        compgen -G "$root/lib*/cmake/murla/$file" >/dev/null || fail "$root/lib/cmake/murla/$file is missing"
    done
}

# by_hand <murla>: runs murla on sum.y in a fresh folder with VEZUZERO unset
# and a PATH without murla, compiles the parser with the scanner and runs it.
by_hand() {
    local murla=$1 work
    work=$(mktemp -d "$scratch/hand-XXXXXX")
    cp "$here/grammars/sum.y" "$here/scanner.c" "$work/"
    (cd "$work" && env -u VEZUZERO PATH=/usr/bin:/bin "$murla" -d sum.y && cp sum.tbh sum.h &&
        cc -x c sum.tbc -x none scanner.c -o sum) || fail "$murla did not make a working parser by hand"
    expect "$murla's parser" $'6\nsyntax error\n10' "$sums" "$work/sum"
}

# project_builds <build folder> <mark> <configure options...>: configures
# (again) and builds the project, in parallel, and runs both its parsers;
# the sums are printed after <mark>.
project="$scratch/project"
cp -R "$here" "$project"
project_builds() {
    local folder=$1 mark=$2
    shift 2
    quiet cmake -S "$project" -B "$folder" "$@"
    quiet cmake --build "$folder" -j 8
    expect "sum" "${mark}6"$'\nsyntax error\n'"${mark}10" "$sums" "$folder/sum"
    expect "range" $'3\nout of range\n7' "$ranges" "$folder/range"
}

# directive_names <file>: the file names its #line directives give, sorted.
directive_names() {
    sed -n 's/^#line [0-9]* "\(.*\)"$/\1/p' "$1" | sort -u
}

# line_names <build folder>: murla_target made the #line directives back to
# each generated file name it by its full path, beside the grammar's name
# (a full path, or for the semantic parser, made from a copy, the bare name).
line_names() {
    local folder=$1 file
    [ "$(directive_names "$folder/sum.c")" = "$(printf '%s\n' "$folder/sum.c" "$project/grammars/sum.y" | sort)" ] ||
        fail "the #line directives of sum.c name $(directive_names "$folder/sum.c" | tr '\n' ' ')"
    for file in range.c range_guard.c range.sth; do
        [ "$(directive_names "$folder/$file")" = "$(printf '%s\n' "$folder/$file" range.y | sort)" ] ||
            fail "the #line directives of $file name $(directive_names "$folder/$file" | tr '\n' ' ')"
    done
}

echo "-- install into a scratch prefix"
quiet cmake --install "$build" --prefix "$scratch/prefix"
layout "$scratch/prefix"

echo "-- an outside project with find_package(murla)"
project_builds "$scratch/found" "" -DCMAKE_PREFIX_PATH="$scratch/prefix"
[ -f "$scratch/found/sum.out" ] || fail "the VERBOSE listing sum.out is missing"
line_names "$scratch/found"

echo "-- an edited grammar is generated again"
sleep 1  # a new modification time, also on coarse clocks
sed -i 's/printf("%d\\n", $1)/printf("= %d\\n", $1)/' "$project/grammars/sum.y"
project_builds "$scratch/found" "= "

echo "-- a project that enables only C++"
quiet cmake -S "$project/cxx" -B "$scratch/cxx" -DCMAKE_PREFIX_PATH="$scratch/prefix"
quiet cmake --build "$scratch/cxx" -j 4
[ -f "$scratch/cxx/sums.cpp" ] || fail "murla_target did not make the parser a C++ source in a C++ project"
expect "the C++ sums" $'6\nsyntax error\n10' "$sums" "$scratch/cxx/sums"

echo "-- the moved prefix, by hand"
mv "$scratch/prefix" "$scratch/moved"
by_hand "$scratch/moved/bin/murla"

echo "-- the outside project with murla through add_subdirectory"
project_builds "$scratch/sub" "= " -DMURLA_SOURCE_DIR="$checkout"
line_names "$scratch/sub"

echo "-- the Debian package"
quiet cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/deb"
version=$("$build/bin/murla" --version)
deb="$scratch/deb/murla_${version#murla }_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb (made: $(ls "$scratch/deb"))"
dpkg-deb -x "$deb" "$scratch/unpacked"
layout "$scratch/unpacked/usr"
by_hand "$scratch/unpacked/usr/bin/murla"
echo "-- package check passed"
