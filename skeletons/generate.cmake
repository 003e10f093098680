# Writes the two parser skeletons from the shared driver source:
#
#   cmake -DSOURCE=driver.c.in -DNORMAL=murla.sim -DSEMANTIC=murla.hai -P generate.cmake
#
# Every line of the source goes to both skeletons except for these marker
# lines and what they enclose (blocks do not nest):
#
#   @#              a note for the reader of the source, dropped
#   @if normal      the lines up to @else or @end go to the normal skeleton only
#   @if semantic    the lines up to @else or @end go to the semantic one only
#   @else           the lines up to @end go to the other skeleton only
#   @end            ends the block
#
# In shared lines, @report@ names the function that receives the parser's
# messages: yyerror in the normal parser, yyreport in the semantic one.
# Any other '@' is a mistake in the source and stops the build.

cmake_minimum_required(VERSION 3.25)

foreach(variable SOURCE NORMAL SEMANTIC)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "generate.cmake needs -D${variable}=...")
  endif()
endforeach()

file(READ "${SOURCE}" rest)
set(normal_text "")
set(semantic_text "")
set(block "")          # "", "normal" or "semantic": whose lines these are
set(line_number 0)

# The source is taken apart with string(FIND) and string(SUBSTRING) rather
# than as a CMake list, since C text is full of semicolons and brackets.
while(NOT rest STREQUAL "")
  math(EXPR line_number "${line_number} + 1")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    math(EXPR end "${end} + 1")
    string(SUBSTRING "${rest}" 0 ${end} line)
    string(SUBSTRING "${rest}" ${end} -1 rest)
  endif()

  set(where "${SOURCE}:${line_number}")
  if(line MATCHES "^@#")
    continue()
  elseif(line MATCHES "^@if (normal|semantic)\n$")
    if(NOT block STREQUAL "")
      message(FATAL_ERROR "${where}: @if inside an @if block")
    endif()
    set(block ${CMAKE_MATCH_1})
  elseif(line STREQUAL "@else\n")
    if(block STREQUAL "normal")
      set(block semantic)
    elseif(block STREQUAL "semantic")
      set(block normal)
    else()
      message(FATAL_ERROR "${where}: @else outside an @if block")
    endif()
  elseif(line STREQUAL "@end\n")
    if(block STREQUAL "")
      message(FATAL_ERROR "${where}: @end outside an @if block")
    endif()
    set(block "")
  elseif(line MATCHES "^@")
    message(FATAL_ERROR "${where}: unknown marker line")
  else()
    if(NOT block STREQUAL "" AND line MATCHES "@report@")
      message(FATAL_ERROR "${where}: @report@ inside a block: name the function")
    endif()
    if(NOT block STREQUAL "semantic")
      string(APPEND normal_text "${line}")
    endif()
    if(NOT block STREQUAL "normal")
      string(APPEND semantic_text "${line}")
    endif()
  endif()
endwhile()
if(NOT block STREQUAL "")
  message(FATAL_ERROR "${SOURCE}: the last @if block has no @end")
endif()

string(REPLACE "@report@" "yyerror" normal_text "${normal_text}")
string(REPLACE "@report@" "yyreport" semantic_text "${semantic_text}")
foreach(mode normal semantic)
  string(FIND "${${mode}_text}" "@" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${SOURCE}: a stray '@' in the ${mode} skeleton")
  endif()
endforeach()

file(WRITE "${NORMAL}" "${normal_text}")
file(WRITE "${SEMANTIC}" "${semantic_text}")
