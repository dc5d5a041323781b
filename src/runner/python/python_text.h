#pragma once
// Running Python text that the engine holds. All of these act in the
// interpreter whose thread state is current; the caller holds the GIL.

#include <Python.h>

#include <string_view>

#include "runner/python/py_outcome.h"

namespace orlix::runner {

// Compiles `text` as a module body with the file name "<string>" and executes
// it with `globals` as globals and locals; throws bindings::PyErrSet on
// failure (for use inside capture_py_error).
void exec_script(std::string_view text, PyObject* globals);

// Compiles `text` as a module body with the file name "<string>" and executes
// it with `globals` as globals and locals.
PyOutcome<void> run_script_in(std::string_view text, PyObject* globals);

// The same in the dict of the current interpreter's `__main__` module, to
// which "__builtins__" is added when it is missing.
PyOutcome<void> run_script_in_main(std::string_view text);
// Evaluates an expression (expression mode, "<string>") in that dict.
PyOutcome<PyRef> eval_in_main(std::string_view expression);

// Evaluates a code object compiled in the current interpreter in that dict.
PyOutcome<PyRef> eval_code_in_main(PyObject* code);

// The expression "None" compiled once, for an interpreter that drains its
// pending exceptions on every turn: the holder keeps it beside the
// interpreter and releases it before the interpreter ends. Throws
// bindings::PyErrSet.
PyRef compile_none();

// A fresh globals dict holding only "__builtins__" (the interpreter's
// builtins), for scripts that run in globals of their own. Throws
// bindings::PyErrSet on failure (for use inside capture_py_error).
PyRef fresh_globals();

// Evaluates "None" in `__main__` up to `attempts` times, stopping at the
// first success; the errors of failed evaluations (an exception still
// pending for the interpreter, such as a watchdog's SystemExit, surfaces
// there) are dropped. Returns whether any evaluation failed.
bool drain_pending_exceptions(int attempts);
// The same with "None" compiled once (compile_none).
bool drain_pending_exceptions(PyObject* none_code, int attempts);

}  // namespace orlix::runner
