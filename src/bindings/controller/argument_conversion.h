#pragma once
// Conversion of matched arguments into the C++ values that work functions
// take, one FromPython specialisation per type. A parameter shown with
// "=None" takes std::optional of its type (omitted and None are the same); a
// parameter with any other default takes the plain type, and its default text
// is read by DefaultValue when the argument is omitted. A conversion that
// fails with exactly TypeError is renamed "argument '{name}': {text}".
//
// New argument types (a build kind, say) add a FromPython specialisation
// here; a conversion may raise any Python error, it runs before the game is
// borrowed.

#include <Python.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "bindings/controller/signature.h"
#include "bindings/py_convert/from_python.h"
#include "bindings/py_convert/py_error.h"

namespace orlix::bindings {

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
struct FromPython<std::uint64_t> {
  static std::uint64_t convert(PyObject* object) { return extract_u64(object); }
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
// Valid while the argument lives, that is for the whole call.
template <>
struct FromPython<std::string_view> {
  static std::string_view convert(PyObject* object) { return extract_text(object); }
};
template <>
struct FromPython<std::string> {
  static std::string convert(PyObject* object) { return std::string(extract_text(object)); }
};
// Unconverted, borrowed for the call: for module functions and test hooks
// only, never for a Controller method's work.
template <>
struct FromPython<PyObject*> {
  static PyObject* convert(PyObject* object) { return object; }
};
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

// The value of a default as the signature writes it: a decimal integer, or a
// text in double quotes.
template <typename T>
struct DefaultValue;
template <typename T>
  requires std::is_integral_v<T>
struct DefaultValue<T> {
  static constexpr T parse(std::string_view text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  }
};
template <>
struct DefaultValue<std::string_view> {
  static constexpr std::string_view parse(std::string_view text) { return text.substr(1, text.size() - 2); }
};
template <>
struct DefaultValue<std::string> {
  static std::string parse(std::string_view text) {
    return std::string(DefaultValue<std::string_view>::parse(text));
  }
};

template <typename T>
concept HasDefaultValue = requires(std::string_view text) { DefaultValue<T>::parse(text); };

// Whether a work parameter of type T fits a signature's parameter.
template <typename T>
constexpr bool parameter_fits(const Param& param) {
  if (param.optional) return kIsOptional<T>;
  if (!param.default_text.empty()) {
    if constexpr (HasDefaultValue<T>) return !kIsOptional<T>;
    return false;
  }
  return !kIsOptional<T>;
}

// Re-raises a pending TypeError (exactly that class) as
// TypeError("argument '{name}': {text}") with the same cause; any other error
// stays as it is.
void rename_type_error(std::string_view parameter);

// `object` is nullptr for an omitted argument.
template <typename T>
T convert_argument(const Param& param, PyObject* object) {
  if constexpr (!kIsOptional<T> && HasDefaultValue<T>) {
    if (object == nullptr) return DefaultValue<T>::parse(param.default_text);
  }
  try {
    return FromPython<T>::convert(object);
  } catch (const PyErrSet&) {
    rename_type_error(param.name);
    throw;
  }
}

}  // namespace orlix::bindings
