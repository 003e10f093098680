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
# 6. makes the Debian package, unpacks it and runs its murla; runs its
#    postinst and prerm on a scratch root and checks that murla is offered
#    as the POSIX parser generator's command and withdrawn again;
# 7. configures murla with -DMURLA_INSTALL_YACC=ON, installs it, runs the
#    link of the POSIX command's name in POSIX mode, and checks that its
#    Debian package still leaves that command to the alternatives system.
set -euo pipefail

build=$(realpath "$1")
scratch=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
checkout=$(cd "$here/../.." && pwd)
# The name POSIX gives the parser generator, under which murla is in POSIX mode.
posix_name=yacc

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

# posix_name_by_hand <murla>: runs murla under $posix_name on sum.y in a fresh
# folder, which must give y.tab.c and y.tab.h, and builds and runs the
# parser from them.
posix_name_by_hand() {
    local murla=$1 work
    work=$(mktemp -d "$scratch/posix-XXXXXX")
    cp "$here/grammars/sum.y" "$here/scanner.c" "$work/"
    (cd "$work" && env -u VEZUZERO PATH=/usr/bin:/bin bash -c 'exec -a "$1" "$0" -d sum.y' "$murla" "$posix_name" &&
        [ "$(ls)" = "$(printf '%s\n' scanner.c sum.y y.tab.c y.tab.h)" ] && cp y.tab.h sum.h &&
        cc -x c y.tab.c -x none scanner.c -o sum) || fail "$murla run as $posix_name did not make a working parser"
    expect "$murla's parser as $posix_name" $'6\nsyntax error\n10' "$sums" "$work/sum"
}

# target_in <root> <link>: the file that the absolute symbolic link <link>
# under <root> leads to, followed inside <root>.
target_in() {
    local root=$1 path=$2
    while [ -L "$root$path" ]; do path=$(readlink "$root$path"); done
    echo "$root$path"
}

# alternatives <deb>: unpacks the package into a scratch root and runs its
# maintainer scripts there, with update-alternatives working on that root.
alternatives() {
    local deb=$1 root="$scratch/root" control="$scratch/control" wrap="$scratch/wrap" real query
    real=$(command -v update-alternatives) || fail "update-alternatives is missing"
    dpkg-deb -e "$deb" "$control"
    for script in postinst prerm; do
        [ -x "$control/$script" ] || fail "the package has no executable $script"
    done
    dpkg-deb -x "$deb" "$root"
    mkdir -p "$root/etc/alternatives" "$root/var/lib/dpkg/alternatives" "$wrap"
    printf '#!/bin/sh\nexec "%s" --root "%s" "$@"\n' "$real" "$root" >"$wrap/update-alternatives"
    chmod +x "$wrap/update-alternatives"
    quiet env PATH="$wrap:$PATH" sh "$control/postinst" configure
    query=$("$real" --root "$root" --query "$posix_name") || fail "postinst registered no alternative for $posix_name"
    grep -qx 'Value: /usr/bin/murla' <<<"$query" || fail "$posix_name is not murla after postinst: $query"
    grep -qx 'Priority: 20' <<<"$query" || fail "murla's priority as $posix_name is not 20: $query"
    [ "$(target_in "$root" /usr/bin/$posix_name)" = "$root/usr/bin/murla" ] ||
        fail "/usr/bin/$posix_name does not lead to murla"
    posix_name_by_hand "$(target_in "$root" /usr/bin/$posix_name)"
    quiet env PATH="$wrap:$PATH" sh "$control/prerm" remove
    if "$real" --root "$root" --query "$posix_name" >/dev/null 2>&1; then fail "prerm left the alternative for $posix_name"; fi
    [ ! -e "$root/usr/bin/$posix_name" ] && [ ! -L "$root/usr/bin/$posix_name" ] || fail "prerm left /usr/bin/$posix_name"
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
alternatives "$deb"

echo "-- the link of -DMURLA_INSTALL_YACC=ON"
quiet cmake -S "$checkout" -B "$scratch/with-link" -DMURLA_INSTALL_YACC=ON -DMURLA_BUILD_TESTS=OFF
quiet cmake --build "$scratch/with-link" --target murla -j 4
quiet cmake --install "$scratch/with-link" --prefix "$scratch/link-prefix"
[ "$(ls "$scratch/link-prefix/bin")" = "$(printf '%s\n' murla "$posix_name")" ] ||
    fail "the link prefix's bin holds $(ls "$scratch/link-prefix/bin" | tr '\n' ' ')"
[ "$(readlink "$scratch/link-prefix/bin/$posix_name")" = murla ] || fail "bin/$posix_name is not a link to murla"
work=$(mktemp -d "$scratch/link-XXXXXX")
cp "$here/grammars/sum.y" "$work/"
(cd "$work" && env -u VEZUZERO PATH=/usr/bin:/bin "$scratch/link-prefix/bin/$posix_name" -dv sum.y) ||
    fail "bin/$posix_name failed"
[ "$(ls "$work")" = "$(printf '%s\n' sum.y y.output y.tab.c y.tab.h)" ] ||
    fail "bin/$posix_name wrote $(ls "$work" | tr '\n' ' ')"
quiet cpack -G DEB --config "$scratch/with-link/CPackConfig.cmake" -B "$scratch/deb-link"
if dpkg-deb -c "$scratch/deb-link/"*.deb | grep -q "/usr/bin/$posix_name"; then
    fail "the package of a build with MURLA_INSTALL_YACC holds /usr/bin/$posix_name"
fi
echo "-- package check passed"
