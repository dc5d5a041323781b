/*
 * Puts the engine's two folders at the front of the current interpreter's sys.path. Both paths are
 * decoded before the list is touched, so an undecodable root leaves it unchanged.
 */
#include "runner/bots/sys_path.h"

#include <string>

#include "bindings/py_convert/py_error.h"
#include "game/fault.h"
#include "runner/python/calls.h"

namespace orlix::runner {

using bindings::checked;

namespace {

PyRef path_text(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  PyRef text = PyRef::steal(
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "strict"));
  if (!text) {
    // The decode error is cleared so that no Python exception stays set beside the fault.
    PyErr_Clear();
    fault("engine path is not valid UTF-8");
  }
  return text;
}

void insert_into(PyObject* list, int index, const PyRef& text) {
  PyRef position = checked(PyLong_FromLong(index));
  checked(PyObject_CallMethod(list, "insert", "OO", position.get(), text.get()));
}

}  // namespace

PyOutcome<void> setup_sys_path(const std::filesystem::path& engine_root) {
  return capture_py_error([&] {
    PyRef package_folder = path_text(engine_root / "py");
    PyRef root = path_text(engine_root);
    PyRef sys = import_module("sys");
    PyRef path = checked(PyObject_GetAttrString(sys.get(), "path"));
    insert_into(path.get(), 0, package_folder);
    // Index 1 keeps the root behind the package folder: with root "/e", ["x"] becomes ["/e/py",
    // "/e", "x"].
    insert_into(path.get(), 1, root);
  });
}

}  // namespace orlix::runner
