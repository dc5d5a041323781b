#include <filesystem>
#include <string>

#include "runner/bots/bot_import.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

namespace {

PyRef text_object(std::string_view text) {
  return checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

PyRef call_method(PyObject* object, const char* name, PyObject* argument) {
  PyRef method = checked(PyObject_GetAttrString(object, name));
  return checked(PyObject_CallOneArg(method.get(), argument));
}

}  // namespace

std::string entry_folder_text(std::string_view entry_path) {
  const std::filesystem::path path(entry_path);
  // Only a root ("/") or an empty path has no parent at all.
  if (path.empty() || !path.has_relative_path()) return ".";
  return path.parent_path().string();
}

PyOutcome<PyRef> import_bot_from_file(std::string_view entry_path) {
  return capture_py_error([&] {
    PyRef folder = text_object(entry_folder_text(entry_path));
    PyRef sys = checked(PyImport_ImportModule("sys"));
    PyRef path = checked(PyObject_GetAttrString(sys.get(), "path"));
    const int present = PySequence_Contains(path.get(), folder.get());
    checked_status(present);
    if (present == 0) {
      PyRef front = checked(PyLong_FromLong(0));
      checked(PyObject_CallMethod(path.get(), "insert", "OO", front.get(), folder.get()));
    }

    PyRef util = checked(PyImport_ImportModule("importlib.util"));
    PyRef name = text_object("player_mod");
    PyRef location = text_object(entry_path);
    PyRef spec = checked(PyObject_CallMethod(util.get(), "spec_from_file_location", "OO", name.get(),
                                             location.get()));
    PyRef module = call_method(util.get(), "module_from_spec", spec.get());
    PyRef loader = checked(PyObject_GetAttrString(spec.get(), "loader"));
    call_method(loader.get(), "exec_module", module.get());
    return checked(PyObject_GetAttrString(module.get(), "Player"));
  });
}

}  // namespace orlix::runner
