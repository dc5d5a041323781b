#include "runner/bots/validation.h"

#include "runner/python/python_text.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

std::optional<PyErrValue> validate_bot_sources(const BotSourceMap& sources) {
  auto checked_sources = capture_py_error([&] {
    PyRef source_dict = checked(PyDict_New());
    for (const auto& [name, text] : sources) {
      PyRef key = checked(PyUnicode_FromStringAndSize(name.data(), static_cast<Py_ssize_t>(name.size())));
      PyRef value = checked(PyUnicode_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size())));
      checked_status(PyDict_SetItem(source_dict.get(), key.get(), value.get()));
    }
    PyRef globals = fresh_globals();
    checked_status(PyDict_SetItemString(globals.get(), "sources", source_dict.get()));
    exec_script(VALIDATION_SCRIPT, globals.get());
  });
  if (checked_sources) return std::nullopt;
  return std::move(checked_sources.error());
}

}  // namespace orlix::runner
