#pragma once
// The rows of the Controller's method list (method_list.cpp) and the method
// table that the class is made with. A row names the method, its parameter
// text and its work; the call form follows from the parameters (none:
// METH_NOARGS; any: METH_FASTCALL | METH_KEYWORDS through the matcher).
//
//   query<"get_hp", "id=None", get_hp>
//   action<"move", "direction", check_move, commit_move>
//   can_twin<"can_move", "direction", check_move>

#include <Python.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "bindings/controller/method_skeleton.h"
#include "bindings/controller/signature.h"

namespace orlix::bindings {

// A string literal as a template argument.
template <std::size_t N>
struct FixedText {
  char text[N]{};
  consteval FixedText(const char (&literal)[N]) { std::copy_n(literal, N, text); }
  constexpr std::string_view view() const { return {text, N - 1}; }
};

template <FixedText Name, FixedText Params>
inline constexpr Signature kSignatureOf = signature(Name.view(), Params.view());

struct MethodEntry {
  const Signature* signature;
  // Exactly one is set.
  PyCFunction noargs = nullptr;
  FastcallFunction fastcall = nullptr;
};

template <const Signature& S, typename Form>
constexpr MethodEntry form_entry() {
  if constexpr (S.takes_arguments()) {
    return {&S, nullptr, &fastcall_method<S, Form>};
  } else {
    static_assert(std::tuple_size_v<typename Form::Args> == 0, "a method without parameters takes no arguments");
    return {&S, &noargs_method<Form>, nullptr};
  }
}

// ---- The row forms ----

template <FixedText Name, FixedText Params, auto Work>
inline constexpr MethodEntry query = form_entry<kSignatureOf<Name, Params>, Query<Work>>();

template <FixedText Name, FixedText Params, auto Check, auto Commit>
inline constexpr MethodEntry action = form_entry<kSignatureOf<Name, Params>, Action<Check, Commit>>();

template <FixedText Name, FixedText Params, auto Check>
inline constexpr MethodEntry can_twin = form_entry<kSignatureOf<Name, Params>, CanTwin<Check>>();

// Every row in class order.
std::span<const MethodEntry> controller_methods();

// "name($self, params)\n--\n\n": a text signature and no docstring.
std::string method_doc(const Signature& signature);
// "name(params)\n--\n\n", the same for a module function.
std::string function_doc(const Signature& signature);
// The rows as the class takes them, in the same order, ending in the sentinel.
PyMethodDef* controller_method_defs();

// A module function's table entry, matched and converted like a method
// (fastcall_function); `doc` must live as long as the entry, function_doc(S)
// kept in a static string, say.
template <const Signature& S, auto Work>
PyMethodDef function_def(const char* doc) {
  return {S.method.data(), reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&fastcall_function<S, Work>)),
          METH_FASTCALL | METH_KEYWORDS, doc};
}

}  // namespace orlix::bindings
