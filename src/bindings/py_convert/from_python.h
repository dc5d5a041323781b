#pragma once
// Python arguments into engine values. Each conversion throws PyErrSet with
// the interpreter's error set; the method skeleton adds the argument's name
// to a TypeError.

#include <Python.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/entity.h"
#include "game/turret/turret_geometry.h"
#include "game_map/values.h"

namespace orlix::bindings {

// Anything the interpreter takes as an integer index; OverflowError outside
// the signed 32-bit range.
std::int32_t extract_i32(PyObject* object);
// Anything the interpreter takes as an integer index, as an unsigned 64-bit
// value; the interpreter's OverflowError for a negative or larger one.
std::uint64_t extract_u64(PyObject* object);
// A marker's value: taken as an unsigned 64-bit value first (negative ones
// fail with the interpreter's OverflowError), then OverflowError "out of range
// integral type conversion attempted" from 2^32 on.
std::uint32_t extract_u32(PyObject* object);
// A str (or str subclass) as UTF-8, valid while `object` lives.
std::string_view extract_text(PyObject* object);

// An object with integer attributes `x` and `y`, or a tuple of two integers.
Pos extract_position(PyObject* object);

// The direction named by the object's `value`.
Direction extract_direction(PyObject* object);
std::optional<Direction> direction_from_value(std::string_view text);

// The turret type named by the object's `value` (an EntityType turret member).
TurretType extract_turret_type(PyObject* object);

}  // namespace orlix::bindings
