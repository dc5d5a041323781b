#pragma once
// One owning reference to a Python object. Every reference the binding layer
// takes lives in a PyRef, so each path out of a function, error paths
// included, gives back exactly what it took.

#include <Python.h>

#include <utility>

namespace orlix::bindings {

class PyRef {
 public:
  // ---- Construction ----
  PyRef() = default;
  // Takes over a new reference (nullptr stays empty: the call failed).
  static PyRef steal(PyObject* object) { return PyRef(object); }
  // Adds a reference to an object that the caller only borrows.
  static PyRef borrow(PyObject* object) {
    Py_XINCREF(object);
    return PyRef(object);
  }

  PyRef(const PyRef& other) : object_(other.object_) { Py_XINCREF(object_); }
  PyRef(PyRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  PyRef& operator=(PyRef other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~PyRef() { Py_XDECREF(object_); }

  // ---- Access ----
  PyObject* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  // ---- Ownership ----
  // Hands the reference to the caller (a Python return value, say).
  [[nodiscard]] PyObject* release() { return std::exchange(object_, nullptr); }
  // Forgets the object without touching its count: for references whose
  // interpreter is already gone, where a decrement would be unsafe.
  void abandon() { object_ = nullptr; }
  void reset() { PyRef().swap(*this); }
  void swap(PyRef& other) noexcept { std::swap(object_, other.object_); }

 private:
  explicit PyRef(PyObject* object) : object_(object) {}

  PyObject* object_ = nullptr;
};

}  // namespace orlix::bindings
