/*
 * Takes the pending exception out of the interpreter, then either puts it back untouched or raises
 * a new TypeError whose text begins with the parameter's name.
 */
#include "bindings/controller/argument_conversion.h"

#include <string>

namespace orlix::bindings {

void rename_type_error(std::string_view parameter) {
  PyRef error = PyRef::steal(PyErr_GetRaisedException());
  if (!error || !Py_IS_TYPE(error.get(), reinterpret_cast<PyTypeObject*>(PyExc_TypeError))) {
    PyErr_SetRaisedException(error.release());
    return;
  }
  std::string text;
  if (!try_str(error.get(), text)) text = "<exception str() failed>";
  const std::string message = "argument '" + std::string(parameter) + "': " + text;
  // A failure to build the new error leaves that failure as the error.
  PyRef message_text =
      PyRef::steal(PyUnicode_FromStringAndSize(message.data(), static_cast<Py_ssize_t>(message.size())));
  if (!message_text) return;
  PyRef renamed = PyRef::steal(PyObject_CallOneArg(PyExc_TypeError, message_text.get()));
  if (!renamed) return;
  // PyException_GetCause returns a new reference and PyException_SetCause steals it, so the cause
  // needs no release here; a null cause is accepted.
  PyException_SetCause(renamed.get(), PyException_GetCause(error.get()));
  PyErr_SetRaisedException(renamed.release());
}

}  // namespace orlix::bindings
