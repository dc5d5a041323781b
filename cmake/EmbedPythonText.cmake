# orlix_embed_python_text(<target> <NAME> <file.py>)
#
# Makes the exact text of a Python file part of <target>: at build time the
# file's bytes become the header `embedded/<file stem>.h` in the binary folder
# of the calling CMakeLists.txt, which defines
#
#     namespace orlix::runner { inline constexpr std::string_view NAME; }
#
# holding every byte of the file (no newline added or dropped; data() is
# followed by a NUL, so it can go to Py_CompileString). The header is
# regenerated whenever the .py file changes, and the binary folder is added
# to <target>'s public include path (#include "embedded/<stem>.h").
#
# The same file run with `cmake -P` writes one such header; the function
# below calls it that way.

if(CMAKE_SCRIPT_MODE_FILE AND DEFINED ORLIX_EMBED_SOURCE)
  file(READ "${ORLIX_EMBED_SOURCE}" _hex HEX)
  string(LENGTH "${_hex}" _hex_length)
  math(EXPR _size "${_hex_length} / 2")
  # 16 bytes to a line of adjacent string literals, each byte a \x escape
  # (an escape ends at the next backslash, so no byte can run into another).
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" _escaped "${_hex}")
  string(REPEAT "\\\\x[0-9a-f][0-9a-f]" 16 _line_pattern)
  string(REGEX REPLACE "(${_line_pattern})" "\\1\"\n    \"" _lines "${_escaped}")
  get_filename_component(_file_name "${ORLIX_EMBED_SOURCE}" NAME)
  file(WRITE "${ORLIX_EMBED_HEADER}.tmp"
"#pragma once
// Generated from ${_file_name} by cmake/EmbedPythonText.cmake; do not edit.

#include <string_view>

namespace orlix::runner {

inline constexpr std::string_view ${ORLIX_EMBED_NAME}{
    \"${_lines}\",
    ${_size}};

}  // namespace orlix::runner
")
  file(COPY_FILE "${ORLIX_EMBED_HEADER}.tmp" "${ORLIX_EMBED_HEADER}" ONLY_IF_DIFFERENT)
  file(REMOVE "${ORLIX_EMBED_HEADER}.tmp")
  return()
endif()

function(orlix_embed_python_text target name source)
  get_filename_component(source "${source}" ABSOLUTE)
  get_filename_component(stem "${source}" NAME_WE)
  set(header "${CMAKE_CURRENT_BINARY_DIR}/embedded/${stem}.h")
  set(script "${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
  add_custom_command(
    OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -DORLIX_EMBED_NAME=${name} "-DORLIX_EMBED_SOURCE=${source}"
            "-DORLIX_EMBED_HEADER=${header}" -P "${script}"
    DEPENDS "${source}" "${script}"
    COMMENT "Embedding ${stem}.py as ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PUBLIC "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()
