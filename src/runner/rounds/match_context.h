#pragma once
// The state of one running match: what the round loop works on and what the
// ending of unit interpreters releases.

#include <Python.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings/game_cell.h"
#include "bindings/py_ref.h"
#include "runner/bots/bot_sources.h"
#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

using bindings::GameHandle;
using bindings::PyRef;

// One unit's sub-interpreter. `player` and `none_code` are objects of that
// interpreter and are released while it is current, before it ends. Bot
// code of another interpreter can destroy this one (_xxsubinterpreters), so
// `interpreter` and its `interpreter_id` tell whether it is still alive
// before `thread_state` is used.
struct UnitInterpreter {
  PyRef player;
  PyRef none_code;  // the expression "None", compiled once
  std::unique_ptr<Watchdog> watchdog;
  PyThreadState* thread_state = nullptr;
  PyInterpreterState* interpreter = nullptr;
  std::int64_t interpreter_id = -1;
};

struct MatchContext {
  std::string player_a;
  std::string player_b;
  std::filesystem::path engine_root;
  GameHandle game;
  std::map<std::uint32_t, UnitInterpreter> interpreters;  // by unit id
  std::map<std::uint32_t, std::uint64_t> time_banks;      // nanoseconds, by unit id
  PyRef controller_class;
  PyRef gc_module;  // the main interpreter's
  // Both teams' deciphered sources, which every unit imports from; absent on
  // the plain path, where units import their entry files.
  std::optional<MemorySources> memory_sources;
  PyThreadState* main_thread_state = nullptr;
  std::uint64_t turn_timeout_ms = 0;
  std::uint64_t max_time_ns = 0;  // nothing reads it
};

}  // namespace orlix::runner
