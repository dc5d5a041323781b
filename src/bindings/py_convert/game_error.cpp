/*
 * Builds the Python error for a failed rule and rewraps other Python errors as one; both functions
 * return the error as a value, leaving it to the caller to raise.
 */
#include "bindings/py_convert/game_error.h"

#include "bindings/py_convert/type_cache.h"

namespace orlix::bindings {

PyErrValue new_game_error(std::string_view message) {
  const PyTypeCache* cache = current_type_cache();
  if (cache != nullptr && PyType_Check(cache->game_error_class())) {
    return PyErrValue::lazy(cache->game_error_class(), message);
  }
  return PyErrValue::lazy(PyExc_ValueError, message);
}

PyErrValue pyerr_to_game_error(PyErrValue error) {
  if (error.matches(PyExc_SystemExit) || error.matches(PyExc_KeyboardInterrupt)) return error;
  // Uses up the error, first making the exception object if it was lazy, since the text comes from
  // its str().
  PyRef exception = std::move(error).exception();
  return new_game_error(exception_text(exception.get()));
}

}  // namespace orlix::bindings
