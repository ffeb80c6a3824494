# One offscreen test program of an interface area: every .cpp of the calling
# folder, the shared main and support, labelled "interface".
function(lumivane_add_interface_test area)
  if(NOT TARGET lumivane_interface)
    return()
  endif()
  find_package(Qt6 REQUIRED COMPONENTS Test)
  file(GLOB area_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(support ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  lumivane_add_test(interface_${area}_tests LABEL interface
    SOURCES ${area_tests} ${support}/InterfaceTestMain.cpp
    LIBS lumivane_interface Qt6::Test)
  target_include_directories(interface_${area}_tests PRIVATE ${support})
  # Screenshots for looking at (Artefacts.h).
  target_compile_definitions(interface_${area}_tests PRIVATE LUMIVANE_ARTEFACTS_DIR="${CMAKE_BINARY_DIR}/artefacts")
  set_target_properties(interface_${area}_tests PROPERTIES AUTOMOC ON)
endfunction()

# For a test program of an area that reaches the main form's widgets: the form
# header is made from the interface's own .ui file.
function(lumivane_interface_test_uses_main_form area)
  if(TARGET interface_${area}_tests)
    set_target_properties(interface_${area}_tests PROPERTIES
      AUTOUIC ON
      AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/src/interface)
  endif()
endfunction()
