/*
 * Imports a bot from its source map: the import script runs in fresh globals that hold the map as
 * `_sources`, and the class is read back from the global `_Player`.
 */
#include "bindings/py_convert/py_error.h"
#include "game/fault.h"
#include "runner/bots/bot_import.h"
#include "runner/bots/sandbox_scripts.h"
#include "runner/bots/source_dict.h"
#include "runner/python/python_text.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;

PyOutcome<PyRef> import_bot_from_memory(const BotSourceMap& sources) {
  return capture_py_error([&] {
    PyRef globals = fresh_globals();
    checked_status(PyDict_SetItemString(globals.get(), "_sources", source_dict(sources).get()));
    exec_script(MEMORY_IMPORT_SCRIPT, globals.get());
    PyRef key = checked(PyUnicode_FromString("_Player"));
    PyRef player = PyRef::borrow(PyDict_GetItemWithError(globals.get(), key.get()));
    // A null lookup means either a missing key or a failed lookup; only the second has a Python
    // error set.
    if (!player) {
      if (PyErr_Occurred()) throw bindings::PyErrSet{};
      fault("Player class not found");
    }
    return player;
  });
}

}  // namespace orlix::runner
