/*
 * Compiles engine-held text and evaluates it in a globals dict: compiled, main_dict and
 * exec_script throw on failure, and the functions returning a PyOutcome wrap them in
 * capture_py_error, so their callers get the error as a value.
 */
#include "runner/python/python_text.h"

#include <string>

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

namespace {

PyRef compiled(std::string_view text, int mode) {
  const std::string source(text);  // Py_CompileString wants a NUL after the text
  return checked(Py_CompileString(source.c_str(), "<string>", mode));
}

// PyImport_AddModule creates an empty `__main__` if there is none. A "__builtins__" entry already
// there is kept, even if a script has replaced it.
PyObject* main_dict() {
  PyObject* main = PyImport_AddModule("__main__");  // borrowed
  if (main == nullptr) throw bindings::PyErrSet{};
  PyObject* dict = PyModule_GetDict(main);  // borrowed
  PyRef key = checked(PyUnicode_FromString("__builtins__"));
  const int has = PyDict_Contains(dict, key.get());
  checked_status(has);
  if (has == 0) checked_status(PyDict_SetItemString(dict, "__builtins__", PyEval_GetBuiltins()));
  return dict;
}

}  // namespace

void exec_script(std::string_view text, PyObject* globals) {
  PyRef code = compiled(text, Py_file_input);
  // A module body evaluates to None, so the result is released at once and only the error check
  // matters.
  checked(PyEval_EvalCode(code.get(), globals, globals));
}

PyOutcome<void> run_script_in(std::string_view text, PyObject* globals) {
  return capture_py_error([&] { exec_script(text, globals); });
}

PyOutcome<void> run_script_in_main(std::string_view text) {
  return capture_py_error([&] { exec_script(text, main_dict()); });
}

PyOutcome<PyRef> eval_in_main(std::string_view expression) {
  return capture_py_error([&] {
    PyObject* globals = main_dict();
    PyRef code = compiled(expression, Py_eval_input);
    return checked(PyEval_EvalCode(code.get(), globals, globals));
  });
}

PyOutcome<PyRef> eval_code_in_main(PyObject* code) {
  return capture_py_error([&] {
    PyObject* globals = main_dict();
    return checked(PyEval_EvalCode(code, globals, globals));
  });
}

PyRef compile_none() { return compiled("None", Py_eval_input); }

PyRef fresh_globals() {
  PyRef globals = checked(PyDict_New());
  checked_status(PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins()));
  return globals;
}

bool drain_pending_exceptions(int attempts) {
  bool failed = false;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // If two evaluations fail and the third succeeds, the loop ends there and returns true; with
    // `attempts` 0 nothing runs and the result is false.
    if (eval_in_main("None")) break;
    failed = true;
  }
  return failed;
}

bool drain_pending_exceptions(PyObject* none_code, int attempts) {
  bool failed = false;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    // A failure to reach the dict of `__main__` counts as a failed attempt too, but nothing is
    // compiled here.
    if (eval_code_in_main(none_code)) break;
    failed = true;
  }
  return failed;
}

}  // namespace orlix::runner
