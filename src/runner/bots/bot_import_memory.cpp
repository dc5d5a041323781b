#include "bindings/py_convert/py_error.h"
#include "game/fault.h"
#include "runner/bots/bot_import.h"
#include "runner/python/python_text.h"
#include "runner/bots/sandbox_scripts.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

namespace {

PyRef text_object(const std::string& text) {
  return checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
}

}  // namespace

PyOutcome<PyRef> import_bot_from_memory(const BotSourceMap& sources) {
  return capture_py_error([&] {
    PyRef globals = fresh_globals();
    PyRef source_dict = checked(PyDict_New());
    for (const auto& [name, text] : sources) {
      PyRef key = text_object(name);
      PyRef value = text_object(text);
      checked_status(PyDict_SetItem(source_dict.get(), key.get(), value.get()));
    }
    checked_status(PyDict_SetItemString(globals.get(), "_sources", source_dict.get()));
    source_dict.reset();
    exec_script(MEMORY_IMPORT_SCRIPT, globals.get());
    PyRef key = checked(PyUnicode_FromString("_Player"));
    PyRef player = PyRef::borrow(PyDict_GetItemWithError(globals.get(), key.get()));
    if (!player) {
      if (PyErr_Occurred()) throw bindings::PyErrSet{};
      fault("Player class not found");
    }
    return player;
  });
}

}  // namespace orlix::runner
