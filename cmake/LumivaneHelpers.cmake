# add_subdirectory for every folder holding one of the given CMakeLists.txt globs,
# skipping tests/support which the top level adds itself.
function(lumivane_add_leaf_dirs patterns)
  foreach(pattern IN LISTS patterns)
    file(GLOB lists RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
    list(SORT lists)
    foreach(list_file IN LISTS lists)
      get_filename_component(dir ${list_file} DIRECTORY)
      if(dir STREQUAL "tests/support")
        continue()
      endif()
      # Lets a developer leave out folders that are mid-change elsewhere.
      if(LUMIVANE_SKIP_DIRS AND dir MATCHES "${LUMIVANE_SKIP_DIRS}")
        continue()
      endif()
      add_subdirectory(${dir})
    endforeach()
  endforeach()
endfunction()

# A plug-in: a loadable module with the platform's suffix and no "lib" prefix,
# written into the plug-ins folder of the build tree. Symbols stay hidden but
# for plugin_main, so plug-ins never see each other's or the host's code.
function(lumivane_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${LUMIVANE_PLUGIN_DIR})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${name} PRIVATE plugin_headers)
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()

# In a sanitizer build, the sanitizer's options and the suppressions of what
# is not ours (tests/support/*.supp) for every process a test runs: the test
# programs, what they start (the real program, plug-in harnesses) and what runs
# under xvfb-run. CTest reads this file before it starts any test and hands its
# environment down; options the caller set come after ours and win.
function(lumivane_sanitizer_test_environment)
  if(LUMIVANE_SANITIZE STREQUAL "address")
    set(variable LSAN_OPTIONS)
    set(options "suppressions=${CMAKE_SOURCE_DIR}/tests/support/lsan.supp")
  elseif(LUMIVANE_SANITIZE STREQUAL "thread")
    # Qt is not built with the sanitizer: what its own code does through the
    # C library is left out, its synchronisation being invisible.
    set(variable TSAN_OPTIONS)
    set(options "suppressions=${CMAKE_SOURCE_DIR}/tests/support/tsan.supp:ignore_noninstrumented_modules=1")
  else()
    return()
  endif()
  set(script ${CMAKE_BINARY_DIR}/SanitizerTestEnvironment.cmake)
  file(CONFIGURE OUTPUT ${script} CONTENT [=[
if(DEFINED ENV{@variable@})
  set(ENV{@variable@} "@options@:$ENV{@variable@}")
else()
  set(ENV{@variable@} "@options@")
endif()
]=] @ONLY)
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

# A test executable of one area, registered with CTest under a label.
function(lumivane_add_test name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  set(sources ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/ProcessHome.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  # Discovered when ctest runs, inside the test namespace: no test program
  # runs during the build, in the machine's own network.
  gtest_discover_tests(${name}
    PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
endfunction()

function(lumivane_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# Has the targets wait for the program's tree as it runs from build/bin: the
# program, its plug-ins and what it ships.
function(lumivane_needs_program_tree)
  foreach(part Lumivane lumivane_content trellscript_patterns Trell-Net rastrix trellscript prismatica pulsewatch
          notebridge ffmpeg image events artnet audioin)
    if(TARGET ${part})
      foreach(target ${ARGN})
        add_dependencies(${target} ${part})
      endforeach()
    endif()
  endforeach()
endfunction()

# A benchmark that runs the whole program in its own process, as its main
# runs it from build/bin, on shows it generates.
function(lumivane_add_program_bench name)
  if(NOT (TARGET lumivane_interface AND TARGET large_show AND TARGET Lumivane))
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Test)
  lumivane_add_bench(${name} SOURCES ${ARGN} LIBS lumivane_interface large_show test_support Qt6::Test)
  target_compile_definitions(${name} PRIVATE LUMIVANE_PROGRAM="$<TARGET_FILE:Lumivane>")
  lumivane_needs_program_tree(${name})
endfunction()
