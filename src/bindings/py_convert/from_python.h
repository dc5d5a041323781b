#pragma once
// Python arguments into engine values. Each conversion throws PyErrSet with
// the interpreter's error set; the method skeleton adds the argument's name
// to a TypeError.

#include <Python.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bindings/py_ref.h"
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
// A str (or str subclass) as UTF-8, valid while `object` lives. A str that
// UTF-8 cannot hold (one with a lone surrogate) raises UnicodeEncodeError:
// resign refuses such a message and changes nothing.
std::string_view extract_text(PyObject* object);
// A str that is looked up among fixed names (a direction, a turret type, a
// kind to build): its UTF-8 as above, or nothing when UTF-8 cannot hold it,
// since such a text names nothing. TypeError as extract_text.
std::optional<std::string_view> extract_name(PyObject* object);
// How a str that names nothing is shown in a message: its UTF-8, with what
// UTF-8 cannot hold written as Python writes it in a literal ("\ud800").
std::string shown_text(PyObject* object);

// An object with integer attributes `x` and `y`, or a tuple of two integers.
Pos extract_position(PyObject* object);

// The object's attribute `value`; the package's own enum members answer
// without the stock property's Python frames while it is unchanged.
PyRef read_value(PyObject* object);

// The direction named by the object's `value`.
Direction extract_direction(PyObject* object);
std::optional<Direction> direction_from_value(std::string_view text);

// The turret type named by the object's `value` (an EntityType turret member).
TurretType extract_turret_type(PyObject* object);

}  // namespace orlix::bindings
