#pragma once
// The steps that every Controller method shares, in order:
//   1. argument matching (methods with parameters),
//   2. the receiver check,
//   3. conversion of each argument in signature order, a TypeError renamed
//      "argument '{name}': {text}" with its cause kept,
//   4. the method's own work, a plain C++ function,
//   5. conversion of its result,
//   6. release of every borrow, on every path (the work's RAII borrows and
//      `guarded`).
// A work function takes `const Controller&` and then one C++ value per
// parameter: std::int32_t, std::uint32_t (a marker value), Pos, Direction,
// TurretType, std::string_view, PyObject* (unconverted), or std::optional of one of them
// for a parameter shown with "=None".

#include <Python.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bindings/controller/argument_matcher.h"
#include "bindings/controller/controller.h"
#include "bindings/controller/signature.h"
#include "bindings/py_convert/boundary.h"
#include "bindings/py_convert/from_python.h"
#include "bindings/py_convert/to_python.h"

namespace orlix::bindings {

// ---- Argument conversion ----

template <typename T>
struct FromPython;
template <>
struct FromPython<std::int32_t> {
  static std::int32_t convert(PyObject* object) { return extract_i32(object); }
};
template <>
struct FromPython<std::uint32_t> {
  static std::uint32_t convert(PyObject* object) { return extract_u32(object); }
};
template <>
struct FromPython<Pos> {
  static Pos convert(PyObject* object) { return extract_position(object); }
};
template <>
struct FromPython<Direction> {
  static Direction convert(PyObject* object) { return extract_direction(object); }
};
template <>
struct FromPython<TurretType> {
  static TurretType convert(PyObject* object) { return extract_turret_type(object); }
};
template <>
struct FromPython<std::string_view> {
  static std::string_view convert(PyObject* object) { return extract_text(object); }
};
template <>
struct FromPython<PyObject*> {
  static PyObject* convert(PyObject* object) { return object; }
};
// Omitted and None are the same for an optional parameter.
template <typename T>
struct FromPython<std::optional<T>> {
  static std::optional<T> convert(PyObject* object) {
    if (object == nullptr || object == Py_None) return std::nullopt;
    return FromPython<T>::convert(object);
  }
};

template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;

// Re-raises a pending TypeError (exactly that class) as
// TypeError("argument '{name}': {text}") with the same cause; any other error
// stays as it is.
void rename_type_error(std::string_view parameter);

template <typename T>
T convert_argument(const Param& param, PyObject* object) {
  try {
    return FromPython<T>::convert(object);
  } catch (const PyErrSet&) {
    rename_type_error(param.name);
    throw;
  }
}

// ---- Result conversion ----

template <typename Work, typename... Args>
PyRef call_and_convert(Work&& work, Args&&... args) {
  using Result = std::invoke_result_t<Work, Args...>;
  if constexpr (std::is_void_v<Result>) {
    std::forward<Work>(work)(std::forward<Args>(args)...);
    return to_py(std::nullopt);
  } else {
    return to_py(std::forward<Work>(work)(std::forward<Args>(args)...));
  }
}

namespace detail {

template <typename F>
struct WorkTraits;
template <typename R, typename... A>
struct WorkTraits<R (*)(const Controller&, A...)> {
  using Args = std::tuple<A...>;
  static constexpr bool kReceiver = true;
};
template <typename R, typename... A>
struct WorkTraits<R (*)(A...)> {
  using Args = std::tuple<A...>;
  static constexpr bool kReceiver = false;
};

template <const Signature& S, typename Args, std::size_t... I>
constexpr bool parameters_fit(std::index_sequence<I...>) {
  return std::tuple_size_v<Args> == S.count &&
         ((S.params[I].optional == kIsOptional<std::tuple_element_t<I, Args>>) && ...);
}

// Conversions in signature order (a braced list is evaluated left to right),
// then the work with the receiver in front when it takes one.
template <const Signature& S, auto Work, typename... Front, std::size_t... I>
PyRef convert_and_run(const MatchedArgs& matched, std::index_sequence<I...>, Front&... front) {
  using Args = typename WorkTraits<decltype(Work)>::Args;
  Args converted{convert_argument<std::tuple_element_t<I, Args>>(S.params[I], matched[I])...};
  return call_and_convert(Work, front..., std::move(std::get<I>(converted))...);
}

}  // namespace detail

// ---- The method forms registered in the method table ----

// A method registered as taking no arguments (METH_NOARGS).
template <auto Work>
PyObject* noargs_method(PyObject* self, PyObject*) {
  return guarded([self] { return call_and_convert(Work, std::as_const(borrow_controller(self))); });
}

// A method with parameters (METH_FASTCALL | METH_KEYWORDS).
template <const Signature& S, auto Work>
PyObject* fastcall_method(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  using Traits = detail::WorkTraits<decltype(Work)>;
  static_assert(Traits::kReceiver, "a method's work takes the Controller first");
  using Index = std::make_index_sequence<std::tuple_size_v<typename Traits::Args>>;
  static_assert(detail::parameters_fit<S, typename Traits::Args>(Index{}),
                "the work's parameters must match the signature, optional for optional");
  return guarded([&] {
    const MatchedArgs matched = match_arguments(S, args, nargs, kwnames);
    const Controller& controller = borrow_controller(self);
    return detail::convert_and_run<S, Work>(matched, Index{}, controller);
  });
}

// A module-level function with the same matching and conversions, for
// functions that are not Controller methods.
template <const Signature& S, auto Work>
PyObject* fastcall_function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
  using Traits = detail::WorkTraits<decltype(Work)>;
  static_assert(!Traits::kReceiver);
  using Index = std::make_index_sequence<std::tuple_size_v<typename Traits::Args>>;
  static_assert(detail::parameters_fit<S, typename Traits::Args>(Index{}));
  return guarded([&] {
    const MatchedArgs matched = match_arguments(S, args, nargs, kwnames);
    return detail::convert_and_run<S, Work>(matched, Index{});
  });
}

}  // namespace orlix::bindings
