/*
 * Runs the validation script with the source map as its global `sources`; finishing without an
 * exception is the pass, and an exception becomes the outcome's error.
 */
#include "runner/bots/validation.h"

#include "runner/bots/source_dict.h"
#include "runner/python/python_text.h"

namespace orlix::runner {

using bindings::checked_status;

PyOutcome<void> validate_bot_sources(const BotSourceMap& sources) {
  return capture_py_error([&] {
    PyRef sources_dict = source_dict(sources);
    PyRef globals = fresh_globals();
    checked_status(PyDict_SetItemString(globals.get(), "sources", sources_dict.get()));
    exec_script(VALIDATION_SCRIPT, globals.get());
  });
}

}  // namespace orlix::runner
