#pragma once
// Rule failures as Python errors: GameError from the current interpreter's
// cache, or ValueError where that interpreter has none.

#include <string_view>

#include "bindings/py_convert/py_error.h"
#include "game/rule_failure.h"

namespace orlix::bindings {

// GameError(message) when the cache's GameError slot holds a class (a class
// that is no exception fails with TypeError when raised), else
// ValueError(message).
PyErrValue new_game_error(std::string_view message);

[[noreturn]] inline void raise_game_error(std::string_view message) { new_game_error(message).raise(); }
[[noreturn]] inline void raise_rule_failure(RuleFailure failure) { raise_game_error(failure.message); }

// SystemExit and KeyboardInterrupt (subclasses included) come back unchanged;
// any other error becomes new_game_error("{qualified class name}: {str}").
PyErrValue pyerr_to_game_error(PyErrValue error);

}  // namespace orlix::bindings
