# Warnings as errors for the project's own targets (not for third-party code).
# GCC 12 at -O3 reports overlaps and overflows inside std::string's inlined code that
# cannot happen (`"literal" + string` gives -Wrestrict, filling a vector gives
# -Wstringop-overflow): those two stay warnings there, so a Release build shows them
# without stopping, and every other warning is still an error.
function(kite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
    -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release>:-Wno-error=restrict -Wno-error=stringop-overflow>)
  endif()
endfunction()

# Adds a GoogleTest executable with a CTest label: kite_test(NAME LABEL src... LIBS lib...)
# Parameterized cases are named by their suite's name generator alone: CTest names do
# not carry the printed parameter (a struct prints as its bytes, pointers included,
# which change from run to run).
function(kite_test name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  kite_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE TW_ASSET_DIR="${TW_ASSET_DIR}"
    TW_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} NO_PRETTY_VALUES PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
