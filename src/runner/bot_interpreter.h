#pragma once
// The sub-interpreters in which bot code runs: their configuration, their
// creation and their ending.

#include <Python.h>

#include <string_view>
#include <vector>

namespace orlix::runner {

// One attempt at a new bot sub-interpreter (bot_interpreter_config). On success its thread state is
// returned and current; on failure nullptr, and the thread state that was
// current before is current again.
PyThreadState* try_new_bot_interpreter();

// How long threads that a bot left running get to stop before its
// interpreter is given up on.
inline constexpr int kThreadStopWaitMs = 500;

// Threads that a bot starts live only while its code runs: after each of its
// turns (and its set-up) the interpreter's other threads are asked to stop
// with an asynchronous SystemExit and given up to this long. Python 3.12's
// shared GIL cannot take the GIL back from a thread of another interpreter
// that runs bytecode without pause, so such a thread, once the host thread
// let the GIL go, would stall the match for good.
inline constexpr int kTurnThreadStopWaitMs = 20;

// With the interpreter of `state` current: stops its other threads as above.
// `asked` holds the ids asked before that did not stop (blocked outside
// bytecode); they are asked again but not waited for again.
void stop_bot_threads(PyThreadState* state, std::vector<unsigned long>& asked);

// Ends the sub-interpreter of `state` (which must hold no object of it any
// more) and makes `main_state` current. Threads that the bot started and that
// are still alive are first asked to stop (an asynchronous SystemExit, which
// reaches every thread that runs bytecode) and waited for a bounded time;
// ending an interpreter with a thread alive would abort the process, or wait
// for ever on a thread that never returns. If threads remain, the
// interpreter is left open, an "[engine]" line naming `owner` goes to
// standard error, and false is returned.
bool end_bot_interpreter(PyThreadState* state, PyThreadState* main_state, std::string_view owner);

}  // namespace orlix::runner
