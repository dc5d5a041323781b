#pragma once
// Results into Python objects: the one overload set through which every
// method's result passes. Enum values come from the interpreter's type cache.

#include <Python.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "bindings/controller/work/end_turn.h"
#include "bindings/py_convert/containers.h"
#include "bindings/py_convert/py_error.h"
#include "bindings/py_convert/type_cache.h"
#include "bindings/py_ref.h"
#include "game/build/cost_table.h"

namespace orlix::bindings {

inline PyRef to_py(PyRef object) { return object; }
inline PyRef to_py(std::int32_t value) { return checked(PyLong_FromLong(value)); }
inline PyRef to_py(std::uint32_t value) { return checked(PyLong_FromUnsignedLong(value)); }
inline PyRef to_py(bool value) { return PyRef::borrow(value ? Py_True : Py_False); }
inline PyRef to_py(double value) { return checked(PyFloat_FromDouble(value)); }
inline PyRef to_py(std::nullopt_t) { return PyRef::borrow(Py_None); }
// The end of the bot's turn, raised as SystemExit() with no arguments.
[[noreturn]] inline PyRef to_py(EndTurn) {
  PyErr_SetNone(PyExc_SystemExit);
  throw PyErrSet{};
}

inline PyRef to_py(Team team) { return py_team(team); }
inline PyRef to_py(Direction direction) { return py_direction(direction); }
inline PyRef to_py(Environment environment) { return py_environment(environment); }
inline PyRef to_py(ResourceType resource) { return py_resource_type(resource); }
inline PyRef to_py(EntityKind kind) { return py_entity_type(kind); }
inline PyRef to_py(Pos pos) { return pos_into_py(pos); }
inline PyRef to_py(const std::vector<Pos>& positions) { return pos_list_into_py(positions); }

// A pair of signed 32-bit values: a tuple of two ints, shared per
// interpreter between equal results (type_cache.h).
inline PyRef to_py(std::pair<std::int32_t, std::int32_t> pair) { return py_int_pair(pair.first, pair.second); }

// ---- Containers: every item is made before the container ----

// Declared first, so that each can hold the others.
template <typename A, typename B>
PyRef to_py(const std::pair<A, B>& pair);
template <typename T>
PyRef to_py(const std::vector<T>& values);
template <typename T>
PyRef to_py(const std::optional<T>& value);

// A pair: a tuple of two.
template <typename A, typename B>
PyRef to_py(const std::pair<A, B>& pair) {
  PyRef items[] = {to_py(pair.first), to_py(pair.second)};
  return tuple_of(items);
}

// A list, in order; the first item that fails ends it, and the items made so
// far are released.
template <typename T>
PyRef to_py(const std::vector<T>& values) {
  std::vector<PyRef> items;
  items.reserve(values.size());
  for (const T& value : values) items.push_back(to_py(value));
  return list_of(items);
}

template <typename T>
PyRef to_py(const std::optional<T>& value) {
  return value ? to_py(*value) : to_py(std::nullopt);
}

inline PyRef to_py(Price price) { return to_py(std::pair{price.titanium, price.axionite}); }

}  // namespace orlix::bindings
