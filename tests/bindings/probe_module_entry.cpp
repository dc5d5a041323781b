// The import entry of the probe as an extension module (for the benchmark).

#include "probe_module.h"

PyMODINIT_FUNC PyInit_orlix_probe() { return orlix::testing::orlix_probe_entry(); }
