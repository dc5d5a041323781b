#pragma once
// Results of runner steps that can fail with a Python error: the value, or the
// error held as a value (never left raised), so that a caller can finish its
// own work (validate the other bot, end an interpreter) before it reports.

#include <expected>
#include <new>
#include <type_traits>
#include <utility>

#include "bindings/py_convert/py_error.h"
#include "game/fault.h"

namespace orlix::runner {

using bindings::PyErrValue;
using bindings::PyRef;

template <typename T>
using PyOutcome = std::expected<T, PyErrValue>;

// Runs `body`, which reports a Python failure by throwing bindings::PyErrSet
// with the error indicator set, and returns its value or the error. An
// InternalFault becomes EngineFault with its text. The caller holds the GIL.
template <typename Body>
auto capture_py_error(Body&& body) -> PyOutcome<std::invoke_result_t<Body>> {
  using Value = std::invoke_result_t<Body>;
  try {
    if constexpr (std::is_void_v<Value>) {
      std::forward<Body>(body)();
      return {};
    } else {
      return std::forward<Body>(body)();
    }
  } catch (const bindings::PyErrSet&) {
  } catch (const InternalFault& fault) {
    bindings::set_engine_fault(fault.what());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  }
  return std::unexpected(PyErrValue::fetch());
}

// The error as engine messages show it ("{type}: {str}"), made in the
// interpreter that is current, which must be the error's own.
inline std::string error_text(PyErrValue error) {
  PyRef exception = std::move(error).exception();
  return bindings::exception_text(exception.get());
}

}  // namespace orlix::runner
