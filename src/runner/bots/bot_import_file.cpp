/*
 * Imports a bot's entry file as a Python module and returns its Player class. The entry's folder
 * goes onto sys.path before the file's code runs, so the bot can import its neighbours.
 */
#include <filesystem>
#include <string>

#include "runner/bots/bot_import.h"
#include "runner/python/calls.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

std::string entry_folder_text(std::string_view entry_path) {
  // "bots/a/main.py" gives "bots/a" and "/main.py" gives "/". A bare "main.py" gives "", which
  // Python's path search takes as the current directory.
  const std::filesystem::path path(entry_path);
  // Only a root ("/") or an empty path has no parent at all.
  if (path.empty() || !path.has_relative_path()) return ".";
  return path.parent_path().string();
}

PyOutcome<PyRef> import_bot_from_file(std::string_view entry_path) {
  return capture_py_error([&] {
    PyRef folder = str_object(entry_folder_text(entry_path));
    PyRef sys = import_module("sys");
    PyRef path = checked(PyObject_GetAttrString(sys.get(), "path"));
    const int present = PySequence_Contains(path.get(), folder.get());
    checked_status(present);
    // A folder that is already listed keeps its place, so loading again adds no duplicate.
    if (present == 0) {
      PyRef front = checked(PyLong_FromLong(0));
      checked(PyObject_CallMethod(path.get(), "insert", "OO", front.get(), folder.get()));
    }

    PyRef util = import_module("importlib.util");
    PyRef name = str_object("player_mod");
    PyRef location = str_object(entry_path);
    PyRef spec = checked(PyObject_CallMethod(util.get(), "spec_from_file_location", "OO", name.get(),
                                             location.get()));
    PyRef module = call_method(util.get(), "module_from_spec", spec.get());
    PyRef loader = checked(PyObject_GetAttrString(spec.get(), "loader"));
    // The file's top-level code runs here. Nothing in these steps enters player_mod in
    // sys.modules.
    call_method(loader.get(), "exec_module", module.get());
    return checked(PyObject_GetAttrString(module.get(), "Player"));
  });
}

}  // namespace orlix::runner
