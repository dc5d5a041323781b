#pragma once
// The objects that exist once per process and serve every interpreter: the
// Controller class, EngineFault, the module `controller_mod`, the table of
// type caches and whose turn it is. Each extension module that links the binding libraries has
// its own copy of their code and statics (their symbols are hidden), so the
// objects are not kept in statics: the first copy that needs them, in the
// main interpreter, makes them and leaves a capsule in the main interpreter's
// state dict (which no Python code can reach); every later copy finds that
// capsule and uses the same objects. The engine module is meant to be that
// first copy: it calls `controller_module()` while it is initialised.
//
// Sub-interpreters never make these objects: a copy that meets them first in
// a sub-interpreter finds the capsule, or fails with ImportError.

#include <Python.h>

#include <cstdint>

namespace orlix::bindings {

struct CacheTable;

struct ProcessState {
  std::uint64_t layout;  // kProcessStateLayout of the copy that made it
  PyTypeObject* controller_type;
  PyObject* engine_fault;
  CacheTable* (*cache_table)();  // the calling thread's table, in the maker's copy
  PyObject* controller_module;   // made on the first request from the main interpreter
  // Whose turn it is (turn_owner.h): kept here so that the copy that runs
  // the match and the copy whose code the Controller's methods are see the
  // same values.
  bool turns_enforced;
  std::uint32_t acting_unit;  // 0: no unit's turn (ids start at 1)
};

namespace detail {
// This copy's view of the state; set once it has been found or made.
extern ProcessState* g_process_state;
ProcessState& attach_process_state();
}  // namespace detail

// The process's state. Throws PyErrSet (ImportError) in a sub-interpreter
// when the main interpreter has not made it yet, or when it was made by a
// copy built from other sources; the creation's own error when the main
// interpreter cannot make it.
inline ProcessState& process_state() {
  if (detail::g_process_state != nullptr) [[likely]] return *detail::g_process_state;
  return detail::attach_process_state();
}

}  // namespace orlix::bindings
