# The interface's translation catalogues: the .ts files kept here are compiled
# by lrelease and linked into the interface library's resources under
# ":/QuillamapInterface/quillamap", where the program and the main menu load
# "quillamap_en", "quillamap_de" and "quillamap_sr" from.
#
# Refreshing the catalogues after texts change in the interface (then translate
# what lupdate marks unfinished):
#   cmake --build <build> --target lumivane_lupdate
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(lumivane_ts_dir ${CMAKE_SOURCE_DIR}/translations)
set(lumivane_ts_files
  ${lumivane_ts_dir}/quillamap_en.ts
  ${lumivane_ts_dir}/quillamap_de.ts
  ${lumivane_ts_dir}/quillamap_sr.ts)

# .ts files are sources: lupdate is run by hand, never by the build.
set_source_files_properties(${lumivane_ts_files} PROPERTIES OUTPUT_LOCATION
  ${CMAKE_CURRENT_BINARY_DIR}/quillamap)
qt_add_lrelease(lumivane_interface
  TS_FILES ${lumivane_ts_files}
  OPTIONS -silent
  QM_FILES_OUTPUT_VARIABLE lumivane_qm_files)
# For a static library Qt links the resource as an object of its own into
# every program using the library, so no Q_INIT_RESOURCE is needed.
qt_add_resources(lumivane_interface quillamap_catalogues
  PREFIX /QuillamapInterface/quillamap
  BASE ${CMAKE_CURRENT_BINARY_DIR}/quillamap
  FILES ${lumivane_qm_files})

add_custom_target(lumivane_lupdate
  COMMAND Qt6::lupdate -no-obsolete -locations none -source-language en
          ${CMAKE_SOURCE_DIR}/src/interface ${lumivane_ts_dir}/EffectNames.cpp
          -ts ${lumivane_ts_files}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Refreshing the translation catalogues from the interface's texts"
  VERBATIM)
