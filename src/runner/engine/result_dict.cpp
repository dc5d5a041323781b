/*
 * Converts a match result into a Python dict. The first value that cannot be made or stored
 * throws, and the partly filled dict is dropped. Python dicts keep insertion order, so the order
 * of the put calls is the key order callers see.
 */
#include <string>

#include "bindings/py_convert/py_error.h"
#include "runner/engine/engine_module.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;
using bindings::PyRef;

namespace {

// The explicit length keeps embedded NUL bytes; text that is not valid UTF-8 raises a Python
// error.
PyRef text(const std::string& value) {
  return checked(PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size())));
}

const char* winner_text(std::uint8_t winner) {
  switch (winner) {
    case 0:
      return "A";
    case 1:
      return "B";
    // Any value other than 0 and 1 reads as a draw.
    default:
      return "draw";
  }
}

}  // namespace

PyRef result_dict(const MatchResult& result, const std::string& replay) {
  PyRef dict = checked(PyDict_New());
  // The dict takes its own reference, and the one in `value` is dropped when the call returns.
  auto put = [&](const char* key, PyRef value) { checked_status(PyDict_SetItemString(dict.get(), key, value.get())); };
  auto put_i32 = [&](const char* key, std::int32_t value) { put(key, checked(PyLong_FromLong(value))); };
  // The unsigned conversion keeps counts above 2^63 - 1 from turning negative.
  auto put_u64 = [&](const char* key, std::uint64_t value) {
    put(key, checked(PyLong_FromUnsignedLongLong(value)));
  };
  put("replay", text(replay));
  put("winner", checked(PyUnicode_FromString(winner_text(result.winner))));
  put_i32("turns", result.turns);
  put("win_condition", text(result.win_condition));
  // Without a message the key is still present, holding None; an empty message stays an empty
  // string.
  put("resign_message", result.resign_message ? text(*result.resign_message) : PyRef::borrow(Py_None));
  put_i32("a_titanium", result.a_titanium);
  put_i32("a_axionite", result.a_axionite);
  put_i32("a_titanium_collected", result.a_titanium_collected);
  put_i32("a_axionite_collected", result.a_axionite_collected);
  put_i32("b_titanium", result.b_titanium);
  put_i32("b_axionite", result.b_axionite);
  put_i32("b_titanium_collected", result.b_titanium_collected);
  put_i32("b_axionite_collected", result.b_axionite_collected);
  put_u64("a_units", result.a_units);
  put_u64("a_buildings", result.a_buildings);
  put_u64("b_units", result.b_units);
  put_u64("b_buildings", result.b_buildings);
  return dict;
}

}  // namespace orlix::runner
