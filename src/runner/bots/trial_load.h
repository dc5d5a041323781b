#pragma once
// Loading a bot once in a throw-away sub-interpreter before the match, so that
// a bot that cannot load is found before any unit plays.

#include <Python.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runner/bots/bot_sources.h"
#include "runner/interpreters/interpreter_config.h"

namespace orlix::runner {

// Creates a sub-interpreter, arms a watchdog for 5 s, and in it runs
// setup_sys_path, imports `orlix`, builds and stores the type cache, then
// loads the `Player` class of team `team` (0 A, 1 B): from
// `memory_sources[team]` after THREAD_STUB_SCRIPT when the sources are
// given, else from `entry_path`. No Player is made and LOCKDOWN_SCRIPT does
// not run. The interpreter is always ended.
//
// Returns nothing when the class loads, else the failure's text,
// "{type}: {str}" ("RuntimeError: Failed to create subinterpreter for trial
// load" when no interpreter could be made).
//
// Caller: the host thread with `main_state` current and the GIL held; it is
// current again on return, on every path.
std::optional<std::string> trial_load_bot(PyThreadState* main_state, const std::filesystem::path& engine_root,
                                          const std::optional<MemorySources>& memory_sources,
                                          std::string_view entry_path, int team);

}  // namespace orlix::runner
