#pragma once
// What a shortcut past Python's attribute reads relies on in one class: its
// instances' reads are the generic ones, and some names are still found in
// the class and its bases as they were when the guard was made (or still not
// found at all). Any change to the class or one of its bases changes its
// version tag, and only then are the names looked up again.

#include <Python.h>

#include <array>
#include <cstddef>
#include <initializer_list>

#include "bindings/py_ref.h"

namespace orlix::bindings {

class ClassGuard {
 public:
  static constexpr std::size_t kMaxNames = 3;

  ClassGuard() = default;
  // Records what `type` has for each name now (nullptr: not found). A guard
  // made for a class whose reads are not the generic ones never holds.
  ClassGuard(PyTypeObject* type, std::initializer_list<PyObject*> names);

  PyTypeObject* type() const { return reinterpret_cast<PyTypeObject*>(type_.get()); }
  // What the class had for the name at position `index` when guarded.
  PyObject* found(std::size_t index) const { return found_[index].get(); }

  // Whether `type` is the guarded class and is still as recorded.
  bool holds(PyTypeObject* type) const {
    if (type_.get() == nullptr || reinterpret_cast<PyObject*>(type) != type_.get()) return false;
    const unsigned int version = type->tp_version_tag;
    return (version != 0 && version == version_) || still_in_place();
  }

  // Forgets every reference without releasing it (its interpreter is gone).
  void abandon();

 private:
  bool still_in_place() const;

  PyRef type_;
  std::size_t count_ = 0;
  std::array<PyObject*, kMaxNames> names_{};  // interned, immortal
  std::array<PyRef, kMaxNames> found_;
  bool generic_ = false;
  // The version tag when the names were last found in place (0: unknown).
  mutable unsigned int version_ = 0;
};

}  // namespace orlix::bindings
