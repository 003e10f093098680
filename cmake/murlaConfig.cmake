# murla's CMake package: the imported executable murla::murla and the
# function murla_target().  find_package(murla) reads this file from
# <prefix>/lib/cmake/murla/.
include(${CMAKE_CURRENT_LIST_DIR}/murlaTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/murla_target.cmake)
