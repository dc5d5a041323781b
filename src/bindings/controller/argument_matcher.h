#pragma once
// Matching of a call's arguments to a signature, shared by every method that
// takes parameters. Positional arguments fill the parameters in order, then
// each keyword, in the order given, fills the parameter of its name, then the
// required parameters are checked. Failures raise TypeError with the texts
// that Python users know from their own functions.

#include <Python.h>

#include <array>
#include <string>

#include "bindings/controller/signature.h"

namespace orlix::bindings {

// Borrowed references, one per parameter; nullptr where nothing was given.
using MatchedArgs = std::array<PyObject*, kMaxParams>;

// `args` and `kwnames` as a METH_FASTCALL | METH_KEYWORDS call receives them.
// Throws PyErrSet with the TypeError set.
MatchedArgs match_arguments(const Signature& signature, PyObject* const* args, Py_ssize_t nargs,
                            PyObject* kwnames);

// "Controller.move()" for a method, "run_game()" for a module function: the
// name that the matcher's texts begin with.
std::string full_method_name(const Signature& signature);

}  // namespace orlix::bindings
