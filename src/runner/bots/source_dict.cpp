/*
 * Copies a source map into a new Python dict, stopping at the first entry that fails.
 */
#include "runner/bots/source_dict.h"

#include "bindings/py_convert/py_error.h"
#include "runner/python/calls.h"

namespace orlix::runner {

using bindings::checked;
using bindings::checked_status;
using bindings::PyRef;

PyRef source_dict(const BotSourceMap& sources) {
  PyRef dict = checked(PyDict_New());
  for (const auto& [name, text] : sources) {
    // The dict takes its own references, so both temporaries can go at the end of the statement.
    checked_status(PyDict_SetItem(dict.get(), str_object(name).get(), str_object(text).get()));
  }
  return dict;
}

}  // namespace orlix::runner
