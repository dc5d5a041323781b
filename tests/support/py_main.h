#pragma once
// Python in the `__main__` of the current interpreter, for tests of the
// runner: statements that must succeed, and expressions shown by their repr
// or by the error they raise ("raised ZeroDivisionError: division by zero").

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "bindings/py_convert/py_error.h"
#include "runner/python/python_text.h"

namespace orlix::testing {

inline std::string outcome_text(runner::PyOutcome<bindings::PyRef> outcome) {
  if (!outcome) return "raised " + runner::error_text(std::move(outcome.error()));
  std::string repr;
  bindings::PyRef text = bindings::PyRef::steal(PyObject_Repr(outcome->get()));
  if (!text || !bindings::try_str(text.get(), repr)) {
    PyErr_Clear();
    return "<repr failed>";
  }
  return repr;
}

// The repr of the expression's value, or "raised {type}: {str}".
inline std::string main_eval(std::string_view expression) {
  return outcome_text(runner::eval_in_main(expression));
}

// "" when the statements ran, else "raised {type}: {str}".
inline std::string main_exec(std::string_view statements) {
  auto ran = runner::run_script_in_main(statements);
  return ran ? std::string() : "raised " + runner::error_text(std::move(ran.error()));
}

}  // namespace orlix::testing
