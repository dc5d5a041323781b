#pragma once
// Small calls on the interpreter whose thread state is current; the caller
// holds the GIL. Each throws bindings::PyErrSet on failure (py_outcome.h).

#include <Python.h>

#include <string_view>

#include "bindings/py_ref.h"

namespace orlix::runner {

bindings::PyRef import_module(const char* name);

// `object.name()` and `object.name(argument)`.
bindings::PyRef call_method(PyObject* object, const char* name);
bindings::PyRef call_method(PyObject* object, const char* name, PyObject* argument);

// A str of `text`, which is UTF-8.
bindings::PyRef str_object(std::string_view text);

}  // namespace orlix::runner
