# Run by murla_target() right after murla, in the folder where murla ran:
#
#   cmake -DNAME=<Name> -DGRAMMAR=<grammar file name> -DGUARD=<guard file murla writes>
#         -DSEMANTIC=<ON|OFF> -P murla_mode_check.cmake
#
# murla writes a guard file (.gdc) only for a grammar with %semantic_parser,
# and such a grammar's parser needs the SEMANTIC option of murla_target().
# Where the two disagree, the build stops here and says which way round.

cmake_minimum_required(VERSION 3.25)

if(EXISTS "${GUARD}")
  set(semantic_grammar ON)
else()
  set(semantic_grammar OFF)
endif()

if(semantic_grammar AND NOT SEMANTIC)
  message(FATAL_ERROR "murla_target(${NAME}): ${GRAMMAR} declares %semantic_parser: "
                      "give murla_target() the SEMANTIC option")
elseif(SEMANTIC AND NOT semantic_grammar)
  message(FATAL_ERROR "murla_target(${NAME}): ${GRAMMAR} does not declare %semantic_parser: "
                      "leave out the SEMANTIC option")
endif()
