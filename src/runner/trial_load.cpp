/*
 * Loads a bot's player class once in a throwaway subinterpreter and hands back the failure as
 * text, or nothing when the load succeeds. trial_load_bot creates the interpreter, guards the load
 * with a watchdog and tears both down again, while load_in_trial does the Python work in between.
 * Errors travel as values and become text while the trial interpreter still exists.
 */
#include "runner/trial_load.h"

#include "bindings/py_convert/type_cache.h"
#include "game/fault.h"
#include "runner/bot_loading.h"
#include "runner/bot_interpreter.h"
#include "runner/python_text.h"
#include "runner/sandbox_scripts.h"
#include "runner/sys_path.h"
#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

namespace {

// In seconds. This is the soft span; watchdog_arm sets the hard deadline at this times
// kHardSpanFactor.
constexpr double kTrialLoadSpan = 5.0;

PyOutcome<void> load_in_trial(const std::filesystem::path& engine_root,
                              const std::optional<MemorySources>& memory_sources, std::string_view entry_path,
                              int team) {
  if (auto path = setup_sys_path(engine_root); !path) return path;
  // The cache inserted here is not taken out on a later error in this function; trial_load_bot
  // removes it after the watchdog has ended.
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
  PyThreadState* trial = try_new_bot_interpreter();
  if (trial == nullptr) {
    PyThreadState_Swap(main_state);
    return "RuntimeError: Failed to create subinterpreter for trial load";
  }

  std::optional<std::string> failure;
  {
    // Team 0 gives the label "bot A (trial load)"; other values give B.
    Watchdog watchdog(trial, team, std::string("bot ") + (team == 0 ? "A" : "B") + " (trial load)");
    try {
      watchdog_arm(watchdog, kTrialLoadSpan);
    } catch (const InternalFault& armed) {
      failure = std::string("EngineFault: ") + armed.what();  // no bot code runs unguarded
    }
    if (!failure) {
      if (auto loaded = load_in_trial(engine_root, memory_sources, entry_path, team); !loaded) {
        failure = error_text(std::move(loaded.error()));
      }
    }
    watchdog_disarm(watchdog);
    // The watchdog keeps raw pointers to the trial state and interpreter, so its delivery thread
    // is joined before the interpreter ends.
    watchdog_shutdown(watchdog);
  }
  PyThreadState_Swap(trial);
  // A SystemExit delivered just before the disarm would otherwise surface in
  // the interpreter's own shutdown code.
  drain_pending_exceptions(100);
  bindings::remove_type_cache();
  // A thread that the bot's module started must not take the process down.
  end_bot_interpreter(trial, main_state, std::string("bot ") + (team == 0 ? "A" : "B") + " (trial load)");
  return failure;
}

}  // namespace orlix::runner
