#include "runner/bots/trial_load.h"

#include "bindings/py_convert/type_cache.h"
#include "game/fault.h"
#include "runner/bots/bot_loading.h"
#include "runner/interpreters/bot_interpreter.h"
#include "runner/interpreters/bot_threads.h"
#include "runner/interpreters/interpreter_visit.h"
#include "runner/python/python_text.h"
#include "runner/bots/sandbox_scripts.h"
#include "runner/bots/sys_path.h"
#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

namespace {

PyOutcome<void> load_in_trial(const std::filesystem::path& engine_root,
                              const std::optional<MemorySources>& memory_sources, std::string_view entry_path,
                              int team) {
  if (auto path = setup_sys_path(engine_root); !path) return path;
  auto cached = capture_py_error([] {
    bindings::checked(PyImport_ImportModule("orlix"));  // released at once
    bindings::insert_type_cache(bindings::build_type_cache());
  });
  if (!cached) return cached;
  PyOutcome<PyRef> player = load_player_class(memory_sources, entry_path, team);
  if (!player) return std::unexpected(std::move(player.error()));
  return {};  // the class is released here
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
    try {
      watchdog_arm(watchdog, kSetUpSpanSeconds);
    } catch (const InternalFault& armed) {
      failure = std::string("EngineFault: ") + armed.what();  // no bot code runs unguarded
    }
    if (!failure) {
      if (auto loaded = load_in_trial(engine_root, memory_sources, entry_path, team); !loaded) {
        failure = error_text(std::move(loaded.error()));
      }
    }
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
