#pragma once
// The module `controller_mod`: the Controller class and `__all__`. It is made
// once per process and belongs to the interpreter that made it (the host's
// main interpreter); any other interpreter gets ImportError.

#include <Python.h>

#include "bindings/py_ref.h"

namespace orlix::bindings {

// Appends "Controller" to the module's `__all__` (made when absent) and sets
// the attribute. Throws PyErrSet.
void add_controller_class(PyObject* module);
// Fills a new module object.
void controller_mod_init(PyObject* module);

// The module, made on the first call; the same object on every later call
// from the same interpreter. Throws PyErrSet (ImportError from another
// interpreter).
PyRef controller_module();

// What the import entry PyInit_controller_mod returns: a new reference to the
// module, or nullptr with the error set.
PyObject* controller_mod_entry();

}  // namespace orlix::bindings
