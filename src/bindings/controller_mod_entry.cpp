// The import entry of the extension module `controller_mod`.

#include <Python.h>

#include "bindings/controller/controller_module.h"

PyMODINIT_FUNC PyInit_controller_mod() { return orlix::bindings::controller_mod_entry(); }
