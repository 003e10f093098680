# Run by murla_target() on a file that murla wrote and murla_target then
# renamed or moved:
#
#   cmake -DFILE=<the file, full path> -DWRITTEN=<murla's name for it> -P murla_line_names.cmake
#
# Where a generated file goes on after copied grammar text, murla writes a
# #line back to the file itself, by the name it wrote it under (y.tbc,
# calc.gdc, ...).  Those directives come to name FILE instead, so that
# compiler messages and debuggers find it; the directives to the grammar
# stay as they are.  Names in a #line are C strings, with '\' and '"'
# escaped.

cmake_minimum_required(VERSION 3.25)

# `name` as the text between the quotes of a #line.
function(_murla_c_string name out)
  string(REPLACE "\\" "\\\\" name "${name}")
  string(REPLACE "\"" "\\\"" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

_murla_c_string("${WRITTEN}" written)
# ... matched literally by a regular expression,
set(pattern "${written}")
foreach(special "\\" "^" "$" "." "[" "]" "(" ")" "*" "+" "?" "|")
  string(REPLACE "${special}" "\\${special}" pattern "${pattern}")
endforeach()
# ... and the new name as a replacement text, where '\' is doubled.
_murla_c_string("${FILE}" replacement)
string(REPLACE "\\" "\\\\" replacement "${replacement}")

file(READ "${FILE}" text)
string(REGEX REPLACE "\n#line ([0-9]+) \"${pattern}\"" "\n#line \\1 \"${replacement}\"" text "${text}")
file(WRITE "${FILE}" "${text}")
