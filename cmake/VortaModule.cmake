# Shared build helpers.

function(vorta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# All module libraries join this interface target, which libvorta.so links.
if(NOT TARGET vorta_all_modules)
  add_library(vorta_all_modules INTERFACE)
endif()

# vorta_module(NAME SOURCES ... DEPS ...)
# A static library of the library proper, compiled hidden so that libvorta.so
# exports nothing of it; tests link it directly.
function(vorta_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  vorta_warnings(${name})
  target_link_libraries(vorta_all_modules INTERFACE ${name})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES VORTA_FOLDER ${folder})
  set_property(GLOBAL APPEND PROPERTY VORTA_MODULES ${name})
endfunction()

# vorta_file_order(NAME ...)
# The files of the current folder, by name without extension, lowest first:
# each may include only headers of the folder named at or before its own
# name. The layer check (cmake/LayerCheck.cmake) holds the folder to it.
function(vorta_file_order)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN ARGN "," names)
  set_property(GLOBAL APPEND PROPERTY VORTA_FILE_ORDERS "${folder}:${names}")
endfunction()

# Tests and benchmarks link the shared test support (tests/support); those
# of the platform layer only its platform part.
function(vorta_link_test_support target)
  if(NOT TARGET vorta_test_support)
    return()
  endif()
  if(CMAKE_CURRENT_SOURCE_DIR MATCHES "/(tests/platform|bench/platform_)")
    target_link_libraries(${target} PRIVATE vorta_platform_test_support)
  else()
    target_link_libraries(${target} PRIVATE vorta_test_support)
  endif()
endfunction()

# vorta_test(NAME SOURCES ... LIBS ...)
function(vorta_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  vorta_link_test_support(${name})
  vorta_warnings(${name})
  # The test framework's headers are compiled once, by the first test, and
  # every other test reuses them: they cost more than most tests' own code.
  get_property(pch_owner GLOBAL PROPERTY VORTA_TEST_PCH_OWNER)
  if(pch_owner)
    target_precompile_headers(${name} REUSE_FROM ${pch_owner})
  else()
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
    set_property(GLOBAL PROPERTY VORTA_TEST_PCH_OWNER ${name})
  endif()
  include(GoogleTest)
  # Every test is named after its executable first, so that
  # `ctest -R <executable>` selects exactly that executable's tests. A
  # parameterized test keeps its case's name without the bytes of its value,
  # which would make each of its lines hundreds of characters long.
  # A sanitized build runs several times slower: the corpus tests, which
  # import hundreds of pages, need room for it.
  set(timeout 300)
  if(VORTA_SANITIZE)
    set(timeout 1200)
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()

# vorta_bench(NAME SOURCES ... LIBS ...)
function(vorta_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
  vorta_link_test_support(${name})
  vorta_warnings(${name})
endfunction()
