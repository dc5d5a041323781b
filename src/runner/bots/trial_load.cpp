#include "runner/bots/trial_load.h"

#include "bindings/py_convert/type_cache.h"
#include "runner/bots/bot_loading.h"
#include "runner/bots/sys_path.h"
#include "runner/interpreters/bot_interpreter.h"
#include "runner/interpreters/bot_threads.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/python/calls.h"
#include "runner/python/python_text.h"
#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

namespace {

// The steps inside the trial interpreter, in order; the first failure throws.
void load_in_trial(const std::filesystem::path& engine_root, const std::optional<MemorySources>& memory_sources,
                   std::string_view entry_path, int team) {
  value_or_raise(setup_sys_path(engine_root));
  import_module("orlix");  // released at once
  bindings::insert_type_cache(bindings::build_type_cache());
  value_or_raise(load_player_class(memory_sources, entry_path, team));  // the class is released at once
}

}  // namespace

std::optional<std::string> trial_load_bot(PyThreadState* main_state, const std::filesystem::path& engine_root,
                                          const std::optional<MemorySources>& memory_sources,
                                          std::string_view entry_path, int team) {
  const std::string label = std::string("bot ") + (team == 0 ? "A" : "B") + " (trial load)";
  PyThreadState* trial = try_new_bot_interpreter(team, label);
  if (trial == nullptr) {
    return_to_main(main_state);
    return "RuntimeError: Failed to create subinterpreter for trial load";
  }
  PyInterpreterState* interpreter = PyThreadState_GetInterpreter(trial);
  const std::int64_t id = PyInterpreterState_GetID(interpreter);

  // The failure's text is made while the trial interpreter is current: its
  // str() is bot code, and the exception is that interpreter's.
  std::optional<std::string> failure;
  Watchdog watchdog(trial, team, label);
  {
    InterpreterVisit visit = InterpreterVisit::of_current(trial, main_state);
    PyOutcome<void> loaded = capture_py_error([&] {
      watchdog_arm(watchdog, kSetUpSpanSeconds);  // first: no bot code runs unguarded
      load_in_trial(engine_root, memory_sources, entry_path, team);
    });
    if (!loaded) failure = error_text(std::move(loaded.error()));
    ask_bot_threads_to_stop(trial);
  }
  watchdog_disarm(watchdog);
  end_bot_interpreter(trial, interpreter, id, main_state, watchdog, label, [] {
    // A SystemExit delivered just before the disarm would otherwise surface
    // in the interpreter's own shutdown code.
    drain_pending_exceptions(100);
    bindings::remove_type_cache();
  });
  return failure;
}

}  // namespace orlix::runner
