// The import entry of the extension module `orlix_engine`.

#include <Python.h>

#include "runner/engine/engine_module.h"

PyMODINIT_FUNC PyInit_orlix_engine() { return orlix::runner::orlix_engine_entry(); }
