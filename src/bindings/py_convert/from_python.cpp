/*
 * Turns Python arguments into engine integers, text, positions, directions and turret types; a
 * failed conversion leaves as PyErrSet with the interpreter's error set. Directions and turret
 * types share one path: read_value fetches the object's `value`, extract_name views it as UTF-8,
 * and a fixed table maps that text to the engine's constant. Positions come from attributes or
 * from tuple items, and both forms end in extract_i32. The current interpreter's type cache only
 * lets some reads be skipped; without one the ordinary reads are made.
 */
#include "bindings/py_convert/from_python.h"

#include <array>
#include <limits>
#include <utility>

#include "bindings/py_convert/attribute_names.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "bindings/py_ref.h"

namespace orlix::bindings {

namespace {

constexpr const char* kOutOfRange = "out of range integral type conversion attempted";

}  // namespace

PyRef read_value(PyObject* object) {
  if (const PyTypeCache* cache = current_type_cache()) {
    // An empty result means that no shortcut applies, not that the read failed, so the ordinary
    // read below still decides.
    if (PyRef value = cache->enum_value(object)) return value;
  }
  return checked(PyObject_GetAttr(object, attribute_names().value));
}

std::int32_t extract_i32(PyObject* object) {
  const long value = PyLong_AsLong(object);
  // -1 is also a legitimate result, so only the error indicator tells it from a failure.
  if (value == -1 && PyErr_Occurred()) throw PyErrSet{};
  // Where long has 64 bits, 2147483648 gets past PyLong_AsLong and is stopped here; a value too
  // large for long has already raised above.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    raise_error(PyExc_OverflowError, kOutOfRange);
  }
  return static_cast<std::int32_t>(value);
}

std::uint64_t extract_u64(PyObject* object) {
  // PyLong_AsUnsignedLongLong accepts only int objects and does not call `__index__` itself, so
  // other index types are converted first.
  PyRef index = checked(PyNumber_Index(object));
  const unsigned long long value = PyLong_AsUnsignedLongLong(index.get());
  if (value == static_cast<unsigned long long>(-1) && PyErr_Occurred()) throw PyErrSet{};
  return value;
}

std::uint32_t extract_u32(PyObject* object) {
  const std::uint64_t value = extract_u64(object);
  if (value > std::numeric_limits<std::uint32_t>::max()) raise_error(PyExc_OverflowError, kOutOfRange);
  return static_cast<std::uint32_t>(value);
}

std::string_view extract_text(PyObject* object) {
  if (!PyUnicode_Check(object)) raise_cannot_convert(object, "PyString");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
  if (utf8 == nullptr) throw PyErrSet{};
  return {utf8, static_cast<std::size_t>(size)};
}

std::optional<std::string_view> extract_name(PyObject* object) {
  if (!PyUnicode_Check(object)) raise_cannot_convert(object, "PyString");
  Py_ssize_t size = 0;
  const char* utf8 = PyUnicode_AsUTF8AndSize(object, &size);
  if (utf8 == nullptr) {
    // Only the encoding failure means that the text names nothing; others, such as MemoryError,
    // still reach the caller.
    if (!PyErr_ExceptionMatches(PyExc_UnicodeEncodeError)) throw PyErrSet{};
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string_view(utf8, static_cast<std::size_t>(size));
}

std::string shown_text(PyObject* object) {
  PyRef bytes = checked(PyUnicode_AsEncodedString(object, "utf-8", "backslashreplace"));
  return {PyBytes_AS_STRING(bytes.get()), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes.get()))};
}

namespace {
bool plain_position(PyObject* object) {
  if (!PyTuple_Check(object)) return false;
  const PyTypeCache* cache = current_type_cache();
  return cache != nullptr && cache->is_plain_position(object);
}

// The attribute, or empty when the read fails for any reason (the failure is
// dropped). Missing attributes make no AttributeError object on the way.
PyRef optional_attribute(PyObject* object, PyObject* name) {
  PyObject* found = nullptr;
  if (_PyObject_LookupAttr(object, name, &found) < 0) PyErr_Clear();
  return PyRef::steal(found);
}
}  // namespace

Pos extract_position(PyObject* object) {
  // Both reads are made before either is looked at. A plain tuple has no
  // attributes at all, so it goes straight to the tuple form, and so does the
  // package's own Position while it is unchanged: its fields are its tuple
  // items 0 and 1.
  if (!PyTuple_CheckExact(object) && !plain_position(object)) {
    PyRef x = optional_attribute(object, attribute_names().x);
    PyRef y = optional_attribute(object, attribute_names().y);
    // With either attribute missing, the tuple form is tried. With both present the choice is
    // final: an `x` that is no integer raises here, even for a tuple subclass. Braces evaluate
    // left to right, so a bad `x` is reported before a bad `y`.
    if (x && y) return {extract_i32(x.get()), extract_i32(y.get())};
  }
  if (!PyTuple_Check(object)) raise_cannot_convert(object, "PyTuple");
  const Py_ssize_t length = PyTuple_GET_SIZE(object);
  if (length != 2) {
    raise_error(PyExc_ValueError, "expected tuple of length 2, but got tuple of length " + std::to_string(length));
  }
  return {extract_i32(PyTuple_GET_ITEM(object, 0)), extract_i32(PyTuple_GET_ITEM(object, 1))};
}

std::optional<Direction> direction_from_value(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, Direction>, 9> kValues{{
      {"north", Direction::North}, {"northeast", Direction::Northeast}, {"east", Direction::East},
      {"southeast", Direction::Southeast}, {"south", Direction::South},
      {"southwest", Direction::Southwest}, {"west", Direction::West},
      {"northwest", Direction::Northwest}, {"centre", Direction::Centre}}};
  for (const auto& [value, direction] : kValues) {
    if (value == text) return direction;
  }
  return std::nullopt;
}

Direction extract_direction(PyObject* object) {
  // Must stay alive until the lookup is done, because the name below is a view into this str's own
  // buffer.
  PyRef value = read_value(object);
  const std::optional<std::string_view> name = extract_name(value.get());
  const std::optional<Direction> direction = name ? direction_from_value(*name) : std::nullopt;
  // Reached only by a str: "North" fails here because the comparison is exact, while a `value`
  // that is no str has already raised TypeError.
  if (!direction) raise_error(PyExc_ValueError, "invalid direction");
  return *direction;
}

TurretType extract_turret_type(PyObject* object) {
  static constexpr std::array<std::pair<std::string_view, TurretType>, 4> kTurrets{{
      {"gunner", TurretType::Gunner}, {"sentinel", TurretType::Sentinel},
      {"breach", TurretType::Breach}, {"launcher", TurretType::Launcher}}};
  PyRef value = read_value(object);
  // Text that UTF-8 cannot hold skips the search and ends in the same ValueError as an unknown
  // name.
  if (const std::optional<std::string_view> text = extract_name(value.get())) {
    for (const auto& [name, type] : kTurrets) {
      if (name == *text) return type;
    }
  }
  raise_error(PyExc_ValueError,
              "turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, or "
              "EntityType.LAUNCHER");
}

}  // namespace orlix::bindings
