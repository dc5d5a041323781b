#include "bindings/py_convert/enum_value_shortcut.h"

#include "bindings/py_convert/attribute_names.h"
#include "bindings/py_convert/py_error.h"

namespace orlix::bindings {

namespace {

// The frames the stock property runs: a tracer or profiler would see them,
// and they need recursion room. Less room than this, and the read is made.
constexpr int kFrameHeadroom = 8;

bool frames_unobserved() {
  const PyThreadState* state = PyThreadState_Get();
  return state->c_tracefunc == nullptr && state->c_profilefunc == nullptr &&
         state->py_recursion_remaining > kFrameHeadroom && state->c_recursion_remaining > kFrameHeadroom;
}

// The object's instance dict, or nullptr; an inline one is made a real dict
// here, which nothing in Python can tell apart.
PyObject* instance_dict(PyObject* object) {
  PyObject** slot = _PyObject_GetDictPtr(object);
  return slot == nullptr ? nullptr : *slot;
}

std::uint64_t dict_version(PyObject* dict) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
#pragma GCC diagnostic pop
}

PyObject* code_of(PyObject* function) {
  return function != nullptr && PyFunction_Check(function) ? PyFunction_GET_CODE(function) : nullptr;
}

}  // namespace

bool EnumValueShortcut::DictState::same(PyObject* now) const {
  return now != nullptr && now == dict && dict_version(now) == version;
}

void EnumValueShortcut::DictState::record(PyObject* now) {
  dict = now;
  version = now == nullptr ? 0 : dict_version(now);
}

EnumValueShortcut::EnumValueShortcut(std::span<const PyRef> members) {
  if (members.empty() || members.size() > kMaxMembers) return;
  PyTypeObject* type = Py_TYPE(members.front().get());
  for (const PyRef& member : members) {
    if (Py_TYPE(member.get()) != type) return;
  }
  const AttributeNames& names = attribute_names();
  enum_class_ = ClassGuard(type, {names.value, names.member_value});
  property_ = PyRef::borrow(enum_class_.found(0));
  if (!property_ || enum_class_.found(1) != nullptr || !enum_class_.holds(type)) return;

  PyTypeObject* property_type = Py_TYPE(property_.get());
  property_class_ = ClassGuard(property_type, {names.get, names.set, names.fget});
  if (!property_class_.holds(property_type) || property_class_.found(1) == nullptr ||
      property_class_.found(2) != nullptr) {
    return;
  }
  getter_code_ = PyRef::borrow(code_of(property_class_.found(0)));
  PyObject* property_dict = instance_dict(property_.get());
  if (!getter_code_ || property_dict == nullptr) return;
  fget_ = PyRef::borrow(PyDict_GetItemWithError(property_dict, names.fget));
  if (!fget_) {
    PyErr_Clear();  // a dict that fails to be looked into gets no shortcut
    return;
  }
  fget_code_ = PyRef::borrow(code_of(fget_.get()));
  if (!fget_code_) return;
  property_dict_.record(property_dict);

  count_ = members.size();
  for (std::size_t i = 0; i < count_; ++i) {
    members_[i].member = members[i].get();
    instance_dict(members_[i].member);  // made real now, so that its tag can be kept
  }
  enabled_ = true;
}

bool EnumValueShortcut::property_unchanged() const {
  PyObject* property = property_.get();
  if (!property_class_.holds(Py_TYPE(property))) return false;
  if (code_of(property_class_.found(0)) != getter_code_.get()) return false;
  PyObject* dict = instance_dict(property);
  if (!property_dict_.same(dict)) {
    // Changed since last looked at: `fget` decides (and `__get__` reads
    // nothing else from it on a member).
    if (dict == nullptr) return false;
    const std::uint64_t before = dict_version(dict);
    PyObject* fget = PyDict_GetItemWithError(dict, attribute_names().fget);
    if (fget == nullptr && PyErr_Occurred()) throw PyErrSet{};
    if (fget != fget_.get()) return false;
    if (dict_version(dict) == before) property_dict_.record(dict);
  }
  return code_of(fget_.get()) == fget_code_.get();
}

PyRef EnumValueShortcut::member_value(MemberState& state) const {
  PyObject* dict = instance_dict(state.member);
  if (state.dict.same(dict)) return PyRef::borrow(state.value);
  if (dict == nullptr) return {};
  // `_value_` is no class attribute (the class guard holds), so the
  // instance dict is where `self._value_` finds it.
  const std::uint64_t before = dict_version(dict);
  PyRef value = PyRef::borrow(PyDict_GetItemWithError(dict, attribute_names().member_value));
  if (!value) {
    if (PyErr_Occurred()) throw PyErrSet{};
    return {};
  }
  if (dict_version(dict) == before) {
    state.dict.record(dict);
    state.value = value.get();
  }
  return value;
}

PyRef EnumValueShortcut::value_of(PyObject* object) const {
  if (!enabled_ || Py_TYPE(object) != enum_class_.type()) return {};
  MemberState* state = nullptr;
  for (std::size_t i = 0; i < count_; ++i) {
    if (members_[i].member == object) {
      state = &members_[i];
      break;
    }
  }
  if (state == nullptr || !enum_class_.holds(Py_TYPE(object)) || !frames_unobserved() || !property_unchanged()) {
    return {};
  }
  PyRef value = member_value(*state);
  if (value) ++hits_;
  return value;
}

void EnumValueShortcut::abandon() {
  enum_class_.abandon();
  property_class_.abandon();
  property_.abandon();
  getter_code_.abandon();
  fget_.abandon();
  fget_code_.abandon();
}

}  // namespace orlix::bindings
