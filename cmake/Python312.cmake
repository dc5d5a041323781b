# Finds Python 3.12 with its development files: python3.12 on PATH first (when
# it actually runs; a pyenv shim may not), then pyenv's newest 3.12.

function(_orlix_python312_prefix out_var)
  find_program(_orlix_py312 NAMES python3.12 NO_CACHE)
  if(_orlix_py312)
    execute_process(
      COMMAND ${_orlix_py312} -c "import sys; print(sys.prefix)"
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _prefix ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_rc EQUAL 0 AND _prefix)
      set(${out_var} "${_prefix}" PARENT_SCOPE)
      return()
    endif()
  endif()
  find_program(_orlix_pyenv NAMES pyenv NO_CACHE)
  if(_orlix_pyenv)
    execute_process(
      COMMAND ${_orlix_pyenv} latest 3.12
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(_rc EQUAL 0 AND _version)
      execute_process(
        COMMAND ${_orlix_pyenv} prefix ${_version}
        RESULT_VARIABLE _rc OUTPUT_VARIABLE _prefix ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(_rc EQUAL 0 AND _prefix)
        set(${out_var} "${_prefix}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  set(${out_var} "" PARENT_SCOPE)
endfunction()

if(NOT Python3_ROOT_DIR)
  _orlix_python312_prefix(_orlix_python_prefix)
  if(NOT _orlix_python_prefix)
    message(FATAL_ERROR
      "Python 3.12 not found: put python3.12 on PATH or install a 3.12 with pyenv "
      "(or pass -DPython3_ROOT_DIR=<prefix of a Python 3.12>).")
  endif()
  set(Python3_ROOT_DIR "${_orlix_python_prefix}" CACHE PATH "Prefix of the Python 3.12 used by the engine")
endif()

set(Python3_FIND_STRATEGY LOCATION)
set(Python3_FIND_VIRTUALENV STANDARD)
find_package(Python3 3.12 EXACT COMPONENTS Interpreter Development)
if(NOT Python3_FOUND)
  message(FATAL_ERROR
    "Python 3.12 with its development files not found under ${Python3_ROOT_DIR}.")
endif()

# For scripts that run Python programs against the build (scripts/bench).
set(ORLIX_PYTHON "${Python3_EXECUTABLE}" CACHE INTERNAL "The Python 3.12 interpreter of this build")
