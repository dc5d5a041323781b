#pragma once
// The one crossing from C++ back into the interpreter. Every entry point that
// Python calls runs its body through `guarded`, which turns what the body
// threw into the Python error that the caller sees:
//   PyErrSet       -> the error already set;
//   InternalFault  -> EngineFault with the fault's text;
//   other failures -> MemoryError, or EngineFault with their text.
// Borrows and references held by the body are released by its destructors on
// the way out, so the game state stays usable after any of these.

#include <Python.h>

#include <exception>
#include <new>
#include <utility>

#include "bindings/py_convert/py_error.h"
#include "bindings/py_ref.h"
#include "game/fault.h"

namespace orlix::bindings {

// `body` returns a PyRef; its reference goes to the caller, nullptr on failure.
template <typename Body>
PyObject* guarded(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)().release();
  } catch (const PyErrSet&) {
  } catch (const InternalFault& fault) {
    set_engine_fault(fault.what());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& failure) {
    set_engine_fault(failure.what());
  }
  return nullptr;
}

}  // namespace orlix::bindings
