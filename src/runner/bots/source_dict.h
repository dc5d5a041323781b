#pragma once
// A bot's source map as Python sees it, for the scripts that check and import
// it.

#include "bindings/py_ref.h"
#include "runner/bots/bot_sources.h"

namespace orlix::runner {

// A new dict of module name -> source text, both str, in the map's order.
// Throws bindings::PyErrSet.
bindings::PyRef source_dict(const BotSourceMap& sources);

}  // namespace orlix::runner
