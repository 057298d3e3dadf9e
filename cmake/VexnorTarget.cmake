# Common compile settings for every target of the project.
#
# Layout arithmetic must round each step to float, so contraction into fused
# multiply-add is off and fast-math is never used.
set(VEXNOR_COMPILE_OPTIONS -Wall -Wextra -ffp-contract=off)
set(VEXNOR_LINK_OPTIONS)
# GCC 12 reports -Wrestrict inside libstdc++'s string copies when optimising (its bug 105651),
# a false alarm on every u16string concatenation.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND VEXNOR_COMPILE_OPTIONS -Wno-restrict)
endif()
if(VEXNOR_WERROR)
  list(APPEND VEXNOR_COMPILE_OPTIONS -Werror)
endif()
if(VEXNOR_SANITIZE)
  list(APPEND VEXNOR_COMPILE_OPTIONS -fsanitize=address,undefined -fno-omit-frame-pointer
       -fno-sanitize-recover=undefined)
  list(APPEND VEXNOR_LINK_OPTIONS -fsanitize=address,undefined)
endif()
if(VEXNOR_TSAN)
  list(APPEND VEXNOR_COMPILE_OPTIONS -fsanitize=thread -fno-omit-frame-pointer)
  list(APPEND VEXNOR_LINK_OPTIONS -fsanitize=thread)
endif()

# vexnor_library(<name> SOURCES ... [DEPS ...] [PKGS ...])
# One static library per subsystem folder; headers are included as
# "<folder>/<file>.h" from src/.
function(vexnor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PKGS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${VEXNOR_COMPILE_OPTIONS})
  target_link_options(${name} PUBLIC ${VEXNOR_LINK_OPTIONS})
  if(VEXNOR_SANITIZE)
    target_compile_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
  if(VEXNOR_TSAN)
    target_compile_options(${name} PUBLIC -fsanitize=thread)
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  foreach(pkg IN LISTS ARG_PKGS)
    target_link_libraries(${name} PUBLIC PkgConfig::${pkg})
  endforeach()
endfunction()

# vexnor_test(<name> SOURCES ... DEPS ...)
# One CTest entry per test executable: each sanitized process costs most of a second to
# start, so running every case in a process of its own would dominate the run. A failure
# still names its case in GoogleTest's output, which ctest shows on failure.
function(vexnor_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXNOR_COMPILE_OPTIONS})
  target_link_options(${name} PRIVATE ${VEXNOR_LINK_OPTIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # The test data, the repository root (which holds the shipped data/ folder as an installed
  # base folder does) and the program's font folder.
  target_compile_definitions(${name} PRIVATE VEXNOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             VEXNOR_SHIPPED_BASE_DIR="${PROJECT_SOURCE_DIR}/"
                                             VEXNOR_FONT_DIR="${PROJECT_SOURCE_DIR}/data/fonts")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} vexnor_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

# vexnor_fuzzer(<name> SOURCES ... DEPS ...)
# A libFuzzer target (VEXNOR_FUZZ builds only); it sees the test helpers.
function(vexnor_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${VEXNOR_COMPILE_OPTIONS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# vexnor_fuzz_seeds(<name> <folder>)
# A program that copies the files of tests/data/<folder> into the seed corpus folder it is given.
function(vexnor_fuzz_seeds name folder)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/formats/score_xml_fuzz_seeds.cpp)
  target_compile_options(${name} PRIVATE ${VEXNOR_COMPILE_OPTIONS})
  target_compile_definitions(${name} PRIVATE VEXNOR_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
                                             VEXNOR_SEED_FOLDER="${folder}")
endfunction()
