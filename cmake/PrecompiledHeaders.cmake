# Precompiled headers: most translation units parse the same standard and library headers
# (nlohmann-json above all, glm, fmt, and gtest in the tests), which is most of a cold build's time.
# Two small host targets precompile them once each; every C++ target of the project reuses one:
# the test programs the one with gtest, everything else the other. Each build folder builds its
# own, so the sanitizer build's headers carry its own flags. -DTIPTOE_PCH=OFF builds without.
# Off by default under a compiler launcher: ccache passes translation units that use a precompiled
# header straight to the compiler unless told to be sloppy, and its cache does better there.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  option(TIPTOE_PCH "Precompile the common standard and library headers" OFF)
else()
  option(TIPTOE_PCH "Precompile the common standard and library headers" ON)
endif()

set(TIPTOE_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
    <string> <string_view> <unordered_map> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtx/quaternion.hpp> <nlohmann/json.hpp>)

# tiptoe_pch_host(<name> LINKS <link targets...> HEADERS <headers...>): compiled as the engine's
# core module is (its definitions and libraries), without depending on it.
function(tiptoe_pch_host name)
  cmake_parse_arguments(H "" "" "LINKS;HEADERS" ${ARGN})
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  get_target_property(core_libraries tiptoe_core LINK_LIBRARIES)
  target_link_libraries(${name} PRIVATE ${core_libraries} ${H_LINKS})
  target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:tiptoe_core,INTERFACE_COMPILE_DEFINITIONS>)
  target_include_directories(${name} PRIVATE $<TARGET_PROPERTY:tiptoe_core,INTERFACE_INCLUDE_DIRECTORIES>)
  list(TRANSFORM H_HEADERS PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE headers)
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# The C++ targets of a folder and of the folders below it.
function(tiptoe_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    tiptoe_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Called once at the end of the top-level CMakeLists.txt, when every target exists.
function(tiptoe_precompile_all)
  if(NOT TIPTOE_PCH)
    return()
  endif()
  tiptoe_pch_host(tiptoe_pch HEADERS ${TIPTOE_PCH_HEADERS})
  if(TARGET GTest::gtest)
    tiptoe_pch_host(tiptoe_test_pch LINKS GTest::gtest GTest::gmock
                    HEADERS ${TIPTOE_PCH_HEADERS} <gtest/gtest.h>)
  endif()
  tiptoe_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(t MATCHES "^tiptoe_(test_)?pch$" OR NOT type MATCHES "^(EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(links ${t} LINK_LIBRARIES)
    # Only what links a module is compiled with the modules' definitions the headers were made with.
    list(REMOVE_ITEM links tiptoe_test_support)
    if(NOT t STREQUAL tiptoe_core AND NOT links MATCHES "(^|;)tiptoe_")
      continue()
    endif()
    if(links MATCHES "GTest::" AND TARGET tiptoe_test_pch)
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tiptoe_test_pch)
    else()
      set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM tiptoe_pch)
    endif()
  endforeach()
endfunction()
