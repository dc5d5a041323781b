#pragma once
// The module `controller_mod`: the Controller class and `__all__`. It is made
// once per process, by the host's main interpreter, and belongs to it; any
// other interpreter gets ImportError. The engine module gets it (and with it
// the process state: the class, EngineFault, the cache table) by calling
// controller_module() while it is initialised in the main interpreter.

#include <Python.h>

#include "bindings/py_ref.h"

namespace orlix::bindings {

// Appends "Controller" to the module's `__all__` (made when absent) and sets
// the attribute. Throws PyErrSet.
void add_controller_class(PyObject* module);
// Fills a new module object.
void controller_mod_init(PyObject* module);

// The module, made on the first call from the main interpreter; the same
// object on every later call, also from another extension module. Throws
// PyErrSet (ImportError from a sub-interpreter, which makes nothing).
PyRef controller_module();

// The rule of every module the engine defines, for controller_mod and the
// engine module alike: made once per process by the main interpreter from
// `def` and filled by `fill` (which throws PyErrSet), then kept in `kept`
// and returned on every later request from the main interpreter. A
// sub-interpreter gets ImportError "{name} does not support sub-interpreters:
// ..." and nothing is made. Throws PyErrSet.
PyRef main_interpreter_module(PyModuleDef& def, PyObject*& kept, void (*fill)(PyObject* module));
// The ImportError above, outside the main interpreter. Throws PyErrSet.
void require_main_interpreter(const PyModuleDef& def);

// What the import entry PyInit_controller_mod returns: a new reference to the
// module, or nullptr with the error set.
PyObject* controller_mod_entry();

}  // namespace orlix::bindings
