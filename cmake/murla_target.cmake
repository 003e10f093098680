# murla_target(<Name> <grammar> [DEFINES] [VERBOSE] [SEMANTIC] [DIRECT] [LANGUAGE C|CXX])
#
# Adds a custom command that runs murla::murla on <grammar> (a path relative
# to the current source folder) and writes into CMAKE_CURRENT_BINARY_DIR,
# where <base> is the grammar's file name less a trailing ".y":
#
#   <base>.c         the parser (murla's .tbc), compiled as C; <base>.cpp
#                    instead when it is compiled as C++
#   <base>.h         with DEFINES: the token #defines and a scanner's declarations (murla -d, its .tbh)
#   <base>.out       with VERBOSE: the listing of the states (murla -v)
#   <base>_guard.c   with SEMANTIC, for a grammar with %semantic_parser: the
#   <base>.sth       guard functions (.gdc) and the declarations file that
#                    both C files include
#
# and sets, in the calling scope:
#
#   MURLA_<Name>_DEFINED        TRUE
#   MURLA_<Name>_INPUT          the grammar, as a full path
#   MURLA_<Name>_OUTPUT_SOURCE  the parser; with SEMANTIC also <base>_guard.c
#   MURLA_<Name>_OUTPUT_HEADER  <base>.h (DEFINES)
#   MURLA_<Name>_OUTPUT_REPORT  <base>.out (VERBOSE)
#   MURLA_<Name>_OUTPUT_GUARD   <base>_guard.c (SEMANTIC)
#   MURLA_<Name>_OUTPUTS        every file above that is written
#
# DIRECT writes the automaton as C code as well (murla --direct); a
# semantic parser has no such form, so DIRECT and SEMANTIC stop the
# configure.
#
# LANGUAGE says how the parser is compiled, as C or as C++; the project
# must have enabled that language by then.  Without it the parser is C,
# unless the project has enabled C++ and not C: then it is C++.
#
# The parser is generated again whenever the grammar, murla or its
# skeletons change.  Each call works in a folder of its own, murla_<Name>,
# so several calls in one directory and parallel builds do not meet.
#
# The two C files of a semantic parser are old-style C, which C++ does not
# take; with GCC and Clang they are compiled with -std=c89 and without the
# warnings that their fixed function heads draw (see the README).
include_guard(GLOBAL)

# One optional output of murla_target(): with <keyword>, murla runs with
# -<letter>, and its <from> file becomes <base>.<to>, which the variable
# MURLA_<Name>_OUTPUT_<variable> names.
macro(_murla_optional_output keyword letter from to variable)
  if(murla_${keyword})
    list(APPEND run -${letter})
    list(APPEND outputs ${out}/${base}.${to})
    list(APPEND renames COMMAND ${CMAKE_COMMAND} -E rename ${work}/${generated}.${from} ${out}/${base}.${to})
    set(MURLA_${name}_OUTPUT_${variable} ${out}/${base}.${to} PARENT_SCOPE)
  endif()
endmacro()

# After the renames, the #line directives back to a file murla wrote name
# it by its new full path, <file>, instead of murla's name <written>.
macro(_murla_line_names file written)
  list(APPEND line_names COMMAND ${CMAKE_COMMAND} -DFILE=${file} -DWRITTEN=${written}
       -P ${line_names_script})
endmacro()

# The language the parser of murla_target(<name>) is compiled in, C or
# CXX, into <out>: <requested> when it is given, else the default.
function(_murla_language name requested semantic out)
  get_property(enabled GLOBAL PROPERTY ENABLED_LANGUAGES)
  if(requested STREQUAL "")
    if("CXX" IN_LIST enabled AND NOT "C" IN_LIST enabled)
      set(language CXX)
    else()
      set(language C)
    endif()
  elseif(NOT requested MATCHES "^(C|CXX)$")
    message(FATAL_ERROR "murla_target(${name}): LANGUAGE ${requested} is neither C nor CXX")
  elseif(NOT requested IN_LIST enabled)
    message(FATAL_ERROR "murla_target(${name}): LANGUAGE ${requested}, but the project does not enable "
                        "${requested}: name it in project() or enable_language() before murla_target()")
  else()
    set(language ${requested})
  endif()
  if(semantic AND language STREQUAL "CXX")
    if(requested STREQUAL "")
      set(change "enable C in the project")
    else()
      set(change "leave out LANGUAGE CXX")
    endif()
    message(FATAL_ERROR "murla_target(${name}): a semantic parser is old-style C, which cannot be "
                        "compiled as C++: ${change}")
  endif()
  set(${out} ${language} PARENT_SCOPE)
endfunction()

# Two calls in one folder would write the same <base> files: the second one
# stops at configure time and names the first and the parser it writes.
function(_murla_claim_base name base source)
  get_property(claimed DIRECTORY PROPERTY _MURLA_BASE_${base})
  if(claimed)
    list(GET claimed 0 first_name)
    list(GET claimed 1 first_source)
    message(FATAL_ERROR "murla_target(${name}): murla_target(${first_name}) in this folder already "
                        "writes ${first_source}; give one of the grammars another file name")
  endif()
  set_property(DIRECTORY PROPERTY _MURLA_BASE_${base} ${name} ${source})
endfunction()

function(murla_target name grammar)
  cmake_parse_arguments(PARSE_ARGV 2 murla "DEFINES;VERBOSE;SEMANTIC;DIRECT" "LANGUAGE" "")
  if(murla_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "murla_target(${name}): unknown arguments: ${murla_UNPARSED_ARGUMENTS}")
  endif()
  if(murla_DIRECT AND murla_SEMANTIC)
    message(FATAL_ERROR "murla_target(${name}): a semantic parser has no direct form: "
                        "leave out DIRECT or SEMANTIC")
  endif()
  if("LANGUAGE" IN_LIST murla_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "murla_target(${name}): LANGUAGE needs a value, C or CXX")
  endif()
  _murla_language(${name} "${murla_LANGUAGE}" "${murla_SEMANTIC}" language)
  if(language STREQUAL "CXX")
    set(source_suffix cpp)
  else()
    set(source_suffix c)
  endif()

  set(line_names_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/murla_line_names.cmake)
  set(mode_check_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/murla_mode_check.cmake)
  set(line_names "")

  cmake_path(ABSOLUTE_PATH grammar BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
             NORMALIZE OUTPUT_VARIABLE input)
  cmake_path(GET input FILENAME file)
  string(REGEX REPLACE "\\.y$" "" base "${file}")
  _murla_claim_base(${name} ${base} ${base}.${source_suffix})
  set(out ${CMAKE_CURRENT_BINARY_DIR})
  set(work ${out}/murla_${name})
  # The skeletons beside the program, which murla would find last; copied
  # into the folder where it runs, they come before any VEZUZERO or PATH
  # of the machine that builds.
  set(skeleton_dir $<TARGET_FILE_DIR:murla::murla>/../share/murla)
  set(skeletons ${skeleton_dir}/murla.sim ${skeleton_dir}/murla.hai)

  # murla writes its outputs beside the grammar name it is given.  Under -y
  # they are y.tbc, y.tbh and y.out in the working folder, and the full
  # path keeps the real grammar in the parser's #line directives.  A
  # semantic parser's C files include the declarations file by the name
  # murla derives from the grammar's, so there murla runs on a copy of the
  # grammar under its own name.
  if(murla_SEMANTIC)
    set(semantic ON)
    set(generated ${base})
    set(run COMMAND ${CMAKE_COMMAND} -E copy ${input} ${work}/${file}
            COMMAND ${CMAKE_COMMAND} -E chdir ${work} $<TARGET_FILE:murla::murla>)
    set(grammar_argument ${file})
  else()
    set(semantic OFF)
    set(generated y)
    set(run COMMAND ${CMAKE_COMMAND} -E chdir ${work} $<TARGET_FILE:murla::murla> -y)
    set(grammar_argument ${input})
  endif()

  set(source ${out}/${base}.${source_suffix})
  set(outputs ${source})
  set(sources ${source})
  set(renames COMMAND ${CMAKE_COMMAND} -E rename ${work}/${generated}.tbc ${source})
  _murla_line_names(${source} ${generated}.tbc)
  if(murla_DIRECT)
    list(APPEND run --direct)
  endif()
  _murla_optional_output(DEFINES d tbh h HEADER)
  _murla_optional_output(VERBOSE v out out REPORT)
  if(murla_SEMANTIC)
    set(guard ${out}/${base}_guard.c)
    list(APPEND sources ${guard})
    list(APPEND outputs ${guard} ${out}/${base}.sth)
    list(APPEND renames
      COMMAND ${CMAKE_COMMAND} -E rename ${work}/${base}.gdc ${guard}
      COMMAND ${CMAKE_COMMAND} -E rename ${work}/${base}.sth ${out}/${base}.sth)
    _murla_line_names(${guard} ${base}.gdc)
    _murla_line_names(${out}/${base}.sth ${base}.sth)
    set(MURLA_${name}_OUTPUT_GUARD ${guard} PARENT_SCOPE)
    if(CMAKE_C_COMPILER_ID MATCHES "GNU|Clang")
      set_source_files_properties(${sources} PROPERTIES COMPILE_OPTIONS
        "-std=c89;-Wno-implicit-int;-Wno-return-type;-Wno-unused-parameter")
    endif()
  endif()

  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${work}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work}
    COMMAND ${CMAKE_COMMAND} -E copy ${skeletons} ${work}
    ${run} ${grammar_argument}
    COMMAND ${CMAKE_COMMAND} -DNAME=${name} -DGRAMMAR=${file} -DGUARD=${work}/${generated}.gdc
            -DSEMANTIC=${semantic} -P ${mode_check_script}
    ${renames}
    ${line_names}
    DEPENDS ${input} murla::murla ${skeletons} ${line_names_script} ${mode_check_script}
    COMMENT "Generating the ${name} parser from ${file} with murla"
    VERBATIM)

  set(MURLA_${name}_DEFINED TRUE PARENT_SCOPE)
  set(MURLA_${name}_INPUT ${input} PARENT_SCOPE)
  set(MURLA_${name}_OUTPUT_SOURCE ${sources} PARENT_SCOPE)
  set(MURLA_${name}_OUTPUTS ${outputs} PARENT_SCOPE)
endfunction()
