#pragma once
// The Controller's method table: all of its methods by name and signature, in
// the class's order, with the function of each one that is built.

#include <Python.h>

#include <cstddef>
#include <span>
#include <string>

#include "bindings/controller/method_skeleton.h"
#include "bindings/controller/signature.h"

namespace orlix::bindings {

inline constexpr std::size_t kControllerMethodCount = 97;

struct MethodEntry {
  const Signature* signature;
  PyCFunction function;  // nullptr: not built, not registered
};

// A method registered as taking no arguments.
template <const Signature& S, auto Work>
MethodEntry noargs_entry() {
  static_assert(!S.takes_arguments(), "a no-argument method has an empty signature");
  return {&S, &noargs_method<Work>};
}
// A method with parameters.
template <const Signature& S, auto Work>
MethodEntry fastcall_entry() {
  static_assert(S.takes_arguments());
  return {&S, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastcall_method<S, Work>))};
}
inline MethodEntry unbuilt(const Signature& signature) { return {&signature, nullptr}; }

std::span<const MethodEntry> controller_methods();
// "name($self, params)\n--\n\n": a text signature and no docstring.
std::string method_doc(const Signature& signature);
// The registered methods as the class takes them, ending in the sentinel.
PyMethodDef* controller_method_defs();

}  // namespace orlix::bindings
