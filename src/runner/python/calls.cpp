/*
 * Small wrappers around Python C API calls that pass each result through `checked`, so callers
 * receive a PyRef and need no null test of their own.
 */
#include "runner/python/calls.h"

#include "bindings/py_convert/py_error.h"

namespace orlix::runner {

using bindings::checked;
using bindings::PyRef;

PyRef import_module(const char* name) { return checked(PyImport_ImportModule(name)); }

PyRef call_method(PyObject* object, const char* name) {
  return checked(PyObject_CallMethod(object, name, nullptr));
}

PyRef call_method(PyObject* object, const char* name, PyObject* argument) {
  PyRef method = checked(PyObject_GetAttrString(object, name));
  return checked(PyObject_CallOneArg(method.get(), argument));
}

PyRef str_object(std::string_view text) {
  // The explicit size means the text needs no terminating null; it must be valid UTF-8, or Python
  // raises UnicodeDecodeError.
  return checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

}  // namespace orlix::runner
