#pragma once
// The sub-interpreters in which bot code runs: their configuration, their
// creation and their ending.

#include <Python.h>

#include <cstdint>
#include <functional>
#include <string_view>

#include "runner/watchdog/watchdog.h"

namespace orlix::runner {

// One attempt at a new bot sub-interpreter (bot_interpreter_config). On
// success its thread state is returned and current, and the watchdog knows
// it as `team`'s, named `label`; on failure nullptr, and the thread state
// that was current before is current again.
PyThreadState* try_new_bot_interpreter(int team, std::string_view label);

// How long threads that a bot left running get to stop before its
// interpreter is given up on.
inline constexpr int kThreadStopWaitMs = 500;

// Ends the sub-interpreter of `state` (the interpreter `interpreter` with the
// id `id`, kept apart because `state` is gone once it ended) from the main
// thread state `main_state`, under `watchdog`, which is armed with the
// set-up span for the whole stretch and shut down after it: bot code runs
// here (atexit handlers, finalizers). `release`, run first inside the
// interpreter, releases the holder's objects of it. Threads that the bot
// started and that are still alive are then asked to stop (an asynchronous
// SystemExit, which reaches every thread that runs bytecode) and waited for
// a bounded time: ending an interpreter with a thread alive would abort the
// process, or wait for ever on a thread that never returns. If threads
// remain, the interpreter is left open (deleted when Python shuts down), an
// "[engine]" line naming `owner` goes to standard error, and false is
// returned. Returns with `main_state` current.
bool end_bot_interpreter(PyThreadState* state, PyInterpreterState* interpreter, std::int64_t id,
                         PyThreadState* main_state, Watchdog& watchdog, std::string_view owner,
                         const std::function<void()>& release);

}  // namespace orlix::runner
