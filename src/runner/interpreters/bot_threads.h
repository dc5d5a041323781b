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

// `self`: the current thread state (the host's in that interpreter).
void ask_bot_threads_to_stop(PyThreadState* self);
void withdraw_stop_requests(PyThreadState* self);

}  // namespace orlix::runner
