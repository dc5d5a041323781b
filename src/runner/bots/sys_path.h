#pragma once
// The import path of an interpreter that is about to load a bot.

#include <filesystem>

#include "runner/python/py_outcome.h"

namespace orlix::runner {

// In the current interpreter: sys.path.insert(0, "<engine_root>/py") and then
// sys.path.insert(1, "<engine_root>"), every time it runs (also when the
// entries are there already). A root without a UTF-8 form gives EngineFault.
//
// Caller: the target interpreter's thread state is current and the GIL held.
PyOutcome<void> setup_sys_path(const std::filesystem::path& engine_root);

}  // namespace orlix::runner
