#pragma once
// How an interpreter gets the bot it runs, the same for a trial load and a
// unit's set-up: from the entry file, or, when the match holds its bots'
// sources deciphered in memory, from the team's source map behind inert
// thread modules, with the interpreter locked down once the bot is loaded.
//
// Caller of both: the target interpreter's thread state is current and the
// GIL held, after setup_sys_path, the `orlix` import and the type cache.
// Failures come back as the Python error, never left raised.

#include <optional>
#include <string_view>

#include "runner/bots/bot_sources.h"
#include "runner/python/py_outcome.h"

namespace orlix::runner {

// The `Player` class of team `team` (0 A, 1 B). With `memory_sources`:
// THREAD_STUB_SCRIPT, then import_bot_from_memory with that team's map;
// otherwise import_bot_from_file with `entry_path`.
PyOutcome<PyRef> load_player_class(const std::optional<MemorySources>& memory_sources,
                                   std::string_view entry_path, int team);

// With `memory_sources`: LOCKDOWN_SCRIPT, for a unit's interpreter after its
// class is loaded and before `Player()` (never in a trial load). On the file
// path nothing is done.
PyOutcome<void> lock_down_if_in_memory(const std::optional<MemorySources>& memory_sources);

}  // namespace orlix::runner
