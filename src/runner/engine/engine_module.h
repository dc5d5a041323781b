#pragma once
// The module `orlix_engine` and its one function, run_game.

#include <Python.h>

#include "bindings/py_ref.h"
#include "runner/match/match_config.h"

namespace orlix::runner {

// The result dict, its seventeen keys in order. Throws PyErrSet.
bindings::PyRef result_dict(const MatchResult& result, const std::string& replay);

// What PyInit_orlix_engine returns: a new reference to the module (the same
// module on every later initialisation in the interpreter that first made it;
// ImportError from any other), or nullptr with the error set.
PyObject* orlix_engine_entry();

}  // namespace orlix::runner
