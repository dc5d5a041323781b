#pragma once
// The `value` of the package's own enum members without the two Python
// frames of the stock `value` property. The property returns the member's
// `_value_`, so while nothing that the read goes through has changed, reading
// `_value_` from the member's `__dict__` gives the very object the attribute
// read would give. Where anything differs (another object, a changed class, a
// replaced property or getter, a member without `_value_` in its `__dict__`, a
// tracer or profiler that would see the frames, too little recursion room for
// them) there is no shortcut and the attribute is read as usual.

#include <Python.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "bindings/py_convert/class_guard.h"
#include "bindings/py_ref.h"

namespace orlix::bindings {

class EnumValueShortcut {
 public:
  static constexpr std::size_t kMaxMembers = 15;

  EnumValueShortcut() = default;
  // Made from one enum class's members as the package defines them, before
  // any bot code has run. Members of more than one class, or a class whose
  // `value` is not a property of the stock shape, get no shortcut.
  explicit EnumValueShortcut(std::span<const PyRef> members);

  // A new reference to what reading `object.value` gives, or empty where the
  // attribute has to be read. Throws PyErrSet where looking into a changed
  // `__dict__` raised, as the read itself would have.
  PyRef value_of(PyObject* object) const;

  // How many values were taken by the shortcut (tests and benchmarks look).
  std::uint64_t hits() const { return hits_; }

  // Forgets every reference without releasing it (its interpreter is gone).
  void abandon();

 private:
  // A dict and its version tag when it was last looked into. Every change to
  // a dict's items gives it a new tag, and no two dicts of an interpreter
  // share one.
  struct DictState {
    PyObject* dict = nullptr;
    std::uint64_t version = 0;
    bool same(PyObject* now) const;
    void record(PyObject* now);
  };
  struct MemberState {
    PyObject* member = nullptr;  // owned by the type cache
    DictState dict;
    PyObject* value = nullptr;   // `_value_`, alive while the dict is unchanged
  };

  bool property_unchanged() const;
  PyRef member_value(MemberState& state) const;

  bool enabled_ = false;
  std::size_t count_ = 0;
  mutable std::array<MemberState, kMaxMembers> members_;
  // The enum class: `value` is the property, `_value_` is not a class attribute.
  ClassGuard enum_class_;
  // The property's class: `__get__` (a Python function), `__set__` (it is a
  // data descriptor, so the member's own `value` never counts), and no class
  // attribute `fget`.
  ClassGuard property_class_;
  PyRef property_;
  PyRef getter_code_;  // of the property class's __get__
  PyRef fget_;         // the property's `fget`, found in its __dict__
  PyRef fget_code_;
  mutable DictState property_dict_;
  mutable std::uint64_t hits_ = 0;
};

}  // namespace orlix::bindings
