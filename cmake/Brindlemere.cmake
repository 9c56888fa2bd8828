# brindlemere_library(NAME [EXCLUDE subfolder...] DEPS dep...): one static library per source folder,
# made of every .cpp below that folder except those of the excluded subfolders (libraries of their own).
# Headers are included from the project root ("platform/engine/Task.h", "core/BusService.h").
function(brindlemere_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${sub}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# brindlemere_tests(NAME DEPS dep...): one GoogleTest program per test folder,
# made of every .cpp in it, each test registered with CTest.
function(brindlemere_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BRINDLEMERE_CONTENT_DIR="${BRINDLEMERE_CONTENT_OUT}"
    BRINDLEMERE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    BRINDLEMERE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
