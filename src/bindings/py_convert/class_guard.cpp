#include "bindings/py_convert/class_guard.h"

#include "game/fault.h"

namespace orlix::bindings {

ClassGuard::ClassGuard(PyTypeObject* type, std::initializer_list<PyObject*> names)
    : type_(PyRef::borrow(reinterpret_cast<PyObject*>(type))), count_(names.size()) {
  if (count_ > kMaxNames) fault("a class guard watches at most {} names", kMaxNames);
  std::size_t index = 0;
  for (PyObject* name : names) {
    names_[index] = name;
    found_[index] = PyRef::borrow(_PyType_Lookup(type, name));
    ++index;
  }
  generic_ = type->tp_getattro == PyObject_GenericGetAttr;
  still_in_place();
}

bool ClassGuard::still_in_place() const {
  PyTypeObject* guarded = type();
  if (!generic_ || guarded->tp_getattro != PyObject_GenericGetAttr) return false;
  // Looked up in the class and its bases as an attribute read would; this
  // runs no Python code and gives the class a version tag when it lacks one.
  for (std::size_t i = 0; i < count_; ++i) {
    if (_PyType_Lookup(guarded, names_[i]) != found_[i].get()) return false;
  }
  version_ = (guarded->tp_flags & Py_TPFLAGS_VALID_VERSION_TAG) ? guarded->tp_version_tag : 0;
  return true;
}

void ClassGuard::abandon() {
  type_.abandon();
  for (PyRef& found : found_) found.abandon();
}

}  // namespace orlix::bindings
