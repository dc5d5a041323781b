#pragma once
// What self-destruction and resignation give back: the bot's turn is over.
// The binding raises it as SystemExit() once the game is no longer borrowed.

namespace orlix::bindings {

struct EndTurn {};

}  // namespace orlix::bindings
