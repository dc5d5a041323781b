#pragma once
// `orlix_probe`: a test-only module that reaches the binding layer's pieces
// from Python where no Controller method reaches them yet (conversions, the
// matcher on any method's signature, errors, borrows held across Python
// calls, type version tags), plus a ready-made Controller for the benchmark.

#include <Python.h>

namespace orlix::testing {

// The module's import entry (multi-phase: one module per interpreter).
PyObject* orlix_probe_entry();

}  // namespace orlix::testing
