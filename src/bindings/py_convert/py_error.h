#pragma once
// Python errors on the C++ side: the marker exception that carries "a Python
// error is set" through C++ frames, errors held as values, their text form,
// and EngineFault, the Python face of the rules' InternalFault.

#include <Python.h>

#include <string>
#include <string_view>

#include "bindings/py_ref.h"

namespace orlix::bindings {

// Thrown once the Python error indicator is set; the entry point that catches
// it returns the failure to the interpreter.
struct PyErrSet {};

// Throws PyErrSet when a Python call has failed (nullptr), else takes the new
// reference.
inline PyRef checked(PyObject* result) {
  if (result == nullptr) throw PyErrSet{};
  return PyRef::steal(result);
}
inline void checked_status(int status) {
  if (status < 0) throw PyErrSet{};
}

// A Python error held as a value: either an exception object already made, or
// a class and its one argument, made into an exception only when raised.
class PyErrValue {
 public:
  static PyErrValue lazy(PyRef type, PyRef argument);
  static PyErrValue lazy(PyObject* type, std::string_view message);
  // Takes the error currently raised and clears the indicator.
  static PyErrValue fetch();

  // Sets the error indicator.
  void restore() &&;
  [[noreturn]] void raise() && {
    std::move(*this).restore();
    throw PyErrSet{};
  }

  // Whether the error's class is `type` or a subclass of it.
  bool matches(PyObject* type) const;
  // The exception object, made now for a lazy error.
  PyRef exception() &&;

 private:
  PyRef type_;
  PyRef argument_;   // lazy form
  PyRef exception_;  // made form
};

// Raises an error of `type` with a text.
[[noreturn]] void raise_error(PyObject* type, std::string_view message);
// TypeError "'{}' object cannot be converted to '{}'" for `object`.
[[noreturn]] void raise_cannot_convert(PyObject* object, std::string_view target);

// The qualified name of a class ("GameError", "Position").
std::string qualified_name(PyTypeObject* type);
// An exception as engine messages show it: "{qualified type name}: {str}", or
// "{name}: <exception str() failed>". Leaves the error indicator as it was.
std::string exception_text(PyObject* exception);
// Writes the str() of an object to `out` as UTF-8 (what UTF-8 cannot carry
// escaped with backslashes); false when str() fails (that failure is cleared).
bool try_str(PyObject* object, std::string& out);

// ---- EngineFault ----

// The EngineFault class, made once per process by the main interpreter (with
// the process state) and shared by every interpreter; immutable, and no base
// class. Derived from BaseException, so bots' `except Exception` does not
// swallow it. nullptr (with an error set) only if it cannot be had.
PyObject* engine_fault_type();
// A new class object; nullptr with the error set. For the process state only.
PyObject* make_engine_fault_type();
// Sets EngineFault(text) as the current error.
void set_engine_fault(std::string_view text);

}  // namespace orlix::bindings
