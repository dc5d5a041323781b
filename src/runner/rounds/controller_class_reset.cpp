#include "runner/rounds/controller_class_reset.h"

#include <cassert>

namespace orlix::runner {

namespace {

// Gives the class a tag if it has none yet, through an ordinary lookup.
unsigned int tag_of(PyTypeObject* type) {
  if (type->tp_version_tag == 0) {
    PyObject* pending = PyErr_GetRaisedException();
    if (PyObject* name = PyUnicode_FromString("__class__")) {
      (void)_PyType_Lookup(type, name);  // borrowed result, not needed
      Py_DECREF(name);
    }
    PyErr_Clear();
    PyErr_SetRaisedException(pending);
  }
  return type->tp_version_tag;
}

}  // namespace

void reset_controller_class(PyObject* controller_class) {
  auto* type = reinterpret_cast<PyTypeObject*>(controller_class);
  assert(PyType_HasFeature(type, Py_TPFLAGS_IMMUTABLETYPE));
  static unsigned int kept_tag = 0;  // the one tag of the one Controller class
  if (kept_tag == 0) kept_tag = tag_of(type);
  PyType_Modified(type);
  type->tp_version_tag = 0;
  if (kept_tag != 0) {
    type->tp_version_tag = kept_tag;
    type->tp_flags |= Py_TPFLAGS_VALID_VERSION_TAG;
  }
}

}  // namespace orlix::runner
