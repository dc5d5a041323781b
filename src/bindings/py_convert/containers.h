#pragma once
// Tuples and lists made from objects that all exist already. Python code can
// run inside almost any C API call (a conversion, an allocation that starts
// a collection, a finalizer), and a container filled while its items are
// still being made can be reached half built (gc.get_objects(),
// gc.get_referrers()) with empty slots. Here nothing runs between the
// container's creation and its last item.

#include <Python.h>

#include <span>

#include "bindings/py_convert/py_error.h"
#include "bindings/py_ref.h"

namespace orlix::bindings {

// Each takes over the references of `items`.
inline PyRef tuple_of(std::span<PyRef> items) {
  PyRef tuple = checked(PyTuple_New(static_cast<Py_ssize_t>(items.size())));
  for (std::size_t i = 0; i < items.size(); ++i) {
    PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(i), items[i].release());
  }
  return tuple;
}

inline PyRef list_of(std::span<PyRef> items) {
  PyRef list = checked(PyList_New(static_cast<Py_ssize_t>(items.size())));
  for (std::size_t i = 0; i < items.size(); ++i) {
    PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), items[i].release());
  }
  return list;
}

}  // namespace orlix::bindings
