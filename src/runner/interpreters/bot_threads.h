#pragma once
// The threads that a bot starts in its unit's interpreter. They may run only
// during their unit's own stretches of code (its set-up and its turns) and
// may wait between them: at the end of each stretch every other thread of the
// interpreter has SystemExit made pending, which lands only if the thread
// runs Python code before the unit's next turn; at the start of that turn the
// requests still pending are withdrawn, so a worker that stayed blocked (on a
// queue, a lock, an event) wakes for its next job as it was. No wait either
// way: a thread that runs outside its turn and swallows the SystemExit is
// kept off the GIL by the watchdog (watchdog.h, "The interpreter lock").
//
// Callers hold the GIL with a thread state of that interpreter current.

#include <Python.h>

namespace orlix::runner {

// How many times the interpreter lock has changed hands so far: taken at the
// start of a stretch, for let_bot_threads_settle at its end.
unsigned long lock_handovers();

// Before the end of a stretch in which other threads may have run (the lock
// changed hands since `handovers_at_start`): lets the interpreter's threads
// that are still runnable reach the point where they block (a worker that
// handed its answer over and goes back to its queue), for a few short
// waits, so that the stop request does not cut such a thread short. Costs
// nothing when no other thread of the interpreter took the lock.
void let_bot_threads_settle(PyThreadState* self, unsigned long handovers_at_start);

// `self`: the current thread state (the host's in that interpreter).
void ask_bot_threads_to_stop(PyThreadState* self);
void withdraw_stop_requests(PyThreadState* self);

}  // namespace orlix::runner
