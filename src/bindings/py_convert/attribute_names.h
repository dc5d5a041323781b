#pragma once
// Attribute names that conversions read on every call, made once per
// process. Interned strs are immortal, so every interpreter may use them
// without touching a count.

#include <Python.h>

namespace orlix::bindings {

struct AttributeNames {
  PyObject* x = PyUnicode_InternFromString("x");
  PyObject* y = PyUnicode_InternFromString("y");
  PyObject* value = PyUnicode_InternFromString("value");
};

inline const AttributeNames& attribute_names() {
  static const AttributeNames names;
  return names;
}

}  // namespace orlix::bindings
