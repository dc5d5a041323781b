#pragma once
// How the runner fails, the same everywhere.
//
// A step that runs Python throws: bindings::PyErrSet once the Python error
// indicator is set, or an InternalFault for a fault of the engine. Each
// boundary of the runner (a unit's set-up, a turn's preparation, a trial
// load, validation, and the helpers that hand back a PyOutcome: scripts,
// sys.path, bot imports) runs its steps once through capture_py_error. That
// turns what they threw into the Python error exactly as bindings::guarded
// does at the module's own entry (an InternalFault becomes EngineFault) and
// keeps it as a value, PyOutcome, so that the caller can finish its own work
// (validate the other bot, end an interpreter) before it reports, with the
// text of error_text. Steps inside a boundary throw an outcome's error on
// with value_or_raise; so does run_match, whose errors end at run_game's
// entry. Code in which nothing Python can fail returns plain values.

#include <expected>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/py_error.h"

namespace orlix::runner {

using bindings::PyErrValue;
using bindings::PyRef;

template <typename T>
using PyOutcome = std::expected<T, PyErrValue>;

namespace detail {

// Runs `step` through the bindings' boundary; false when it failed, with the
// error indicator set.
template <typename Step>
bool run_guarded(Step&& step) {
  PyObject* done = bindings::guarded([&] {
    std::forward<Step>(step)();
    return PyRef::borrow(Py_None);
  });
  Py_XDECREF(done);
  return done != nullptr;
}

}  // namespace detail

// Runs `body` and returns its value, or the error it failed with. The caller
// holds the GIL.
template <typename Body>
auto capture_py_error(Body&& body) -> PyOutcome<std::invoke_result_t<Body>> {
  using Value = std::invoke_result_t<Body>;
  if constexpr (std::is_void_v<Value>) {
    if (detail::run_guarded(std::forward<Body>(body))) return {};
  } else {
    std::optional<Value> value;
    if (detail::run_guarded([&] { value.emplace(std::forward<Body>(body)()); })) return std::move(*value);
  }
  return std::unexpected(PyErrValue::fetch());
}

// The value of an outcome, or its error raised (PyErrSet).
template <typename T>
T value_or_raise(PyOutcome<T> outcome) {
  if (!outcome) std::move(outcome.error()).raise();
  if constexpr (!std::is_void_v<T>) return std::move(*outcome);
}

// The error as engine messages show it ("{type}: {str}", "EngineFault: ..."
// for an engine fault), made in the interpreter that is current, which must
// be the error's own.
inline std::string error_text(PyErrValue error) {
  PyRef exception = std::move(error).exception();
  return bindings::exception_text(exception.get());
}

}  // namespace orlix::runner
