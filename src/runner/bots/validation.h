#pragma once
// Checking a bot's sources against the engine's rules for bot code.

#include "embedded/validation_script.h"
#include "runner/bots/bot_sources.h"
#include "runner/python/py_outcome.h"

namespace orlix::runner {

// Runs VALIDATION_SCRIPT over `sources` (in the map's order) in globals of its
// own, leaving `__main__` untouched. Succeeds when every file passes, else
// holds the exception the script raised (a parse error of the first bad file,
// or ValueError "<label>:<line>: <rule>").
//
// Caller: the interpreter to validate in is current (the runner uses the
// host's main interpreter) and the GIL is held.
PyOutcome<void> validate_bot_sources(const BotSourceMap& sources);

}  // namespace orlix::runner
