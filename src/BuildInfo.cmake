# Writes BuildInfo.h with the source revision (40 hexadecimal digits, zeros
# outside a git checkout) and the time of the first build of that revision.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse HEAD
  OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR NOT revision MATCHES "^[0-9a-f]+$")
  set(revision "0000000000000000000000000000000000000000")
endif()
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
  if(previous MATCHES "kBuildRevision = \"${revision}\"")
    return()
  endif()
endif()
string(TIMESTAMP built "%Y/%m/%d-%H:%M:%S")
file(WRITE "${OUTPUT}" "#pragma once\n\n// Written by the build.\ninline constexpr const char* kBuildRevision = \"${revision}\";\ninline constexpr const char* kBuildDate = \"${built}\";\n")
