#pragma once
// Loading a bot's `Player` class into the interpreter that is current: from
// its entry file on disk, or from a source map held in memory.
//
// Caller of both: the target interpreter's thread state is current and the
// GIL held; `setup_sys_path` (and, in memory, THREAD_STUB_SCRIPT) ran first.
// Every failure comes back as the Python error, never left raised.

#include <string_view>

#include "runner/bots/bot_sources.h"
#include "runner/python/py_outcome.h"

namespace orlix::runner {

// The folder part of an entry path as text: "" for a bare file name (which
// the import system reads as the working directory), "." for a path without
// any parent.
std::string entry_folder_text(std::string_view entry_path);

// Puts the entry's folder at the front of sys.path unless it is there
// already, then executes the entry file as the module "player_mod" (not
// entered in sys.modules) and returns its attribute `Player`.
PyOutcome<PyRef> import_bot_from_file(std::string_view entry_path);

// Imports the module `main` of `sources` through MEMORY_IMPORT_SCRIPT and
// returns its `Player`; the sources are wiped from the interpreter afterwards.
PyOutcome<PyRef> import_bot_from_memory(const BotSourceMap& sources);

}  // namespace orlix::runner
