#pragma once
// One whole match: the main interpreter prepared, both bots read, validated
// and trial-loaded (a bot that is unusable ends the process with exit code
// 10, 11 or 12), the map loaded, the rounds played, every unit interpreter
// ended, the replay written and the result counted.

#include <Python.h>

#include <cstdint>
#include <string>

#include "bindings/py_ref.h"
#include "runner/match/match_config.h"

namespace orlix::runner {

// Throws PyErrSet (OSError for the map and the replay, the errors that end the
// round loop, the main interpreter's own errors) or InternalFault. Runs with
// the main interpreter's thread state current, on entry and on return.
MatchResult run_match(const MatchConfig& config);

// Calls `random_module.seed(seed)`; throws PyErrSet.
void seed_python_random(PyObject* random_module, std::uint64_t seed);

// OSError "failed to write replay {}: {}".
[[noreturn]] void raise_replay_write_error(const std::string& replay, const std::string& error);

// The exit of a bot that cannot play: "Bot A failed validation: {}" and the
// like for one failed side, the "Both bots ..." line for two, with exit code
// 10 (A), 11 (B) or 12 (both). Returns when neither failed.
void exit_if_bots_failed(std::string_view what, const std::optional<std::string>& a,
                         const std::optional<std::string>& b);

}  // namespace orlix::runner
