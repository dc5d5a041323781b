#pragma once
/* What a thread that does not hold the shared interpreter lock (the GIL) can
 * learn and ask of it, and of the interpreters and thread states that share
 * it. Python 3.12's C API has no call for these, so interpreter_lock.c reads
 * and writes the runtime's own fields through CPython's internal headers; the
 * build pins Python to 3.12, whose layout of these fields is fixed.
 *
 * Every call that takes a thread state or an interpreter it did not get from
 * the runtime first looks the pointer up in the runtime's lists, holding the
 * runtime's list lock: what another interpreter's bot code destroyed (or what
 * ended meanwhile) is then simply not found, and nothing freed is touched. */

#include <Python.h>

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The lock as one moment's reading. `holder` is the thread state that took
 * it last, which holds it while `locked` is set; `switches` counts the
 * hand-overs, so two readings with the same count saw one holding. */
typedef struct {
  int locked;
  const void* holder;
  unsigned long switches;
} OrlixLockReading;

OrlixLockReading orlix_read_lock(void);

/* Whether Python's shutdown has begun, after which none of these calls may be
 * made any more (the runtime frees its lists and locks). */
int orlix_python_shutting_down(void);

/* Where a live thread state belongs. */
typedef struct {
  PyInterpreterState* interpreter; /* valid only as a key once the list lock is let go */
  int64_t interpreter_id;
  unsigned long thread_id;
} OrlixThreadPlace;

/* Looks `thread_state` up among the live thread states; 1 and `place` filled
 * when found, else 0. */
int orlix_find_thread(const void* thread_state, OrlixThreadPlace* place);

/* Whether the interpreter `interpreter` with the id `id` is still alive (an id
 * is never given twice, so a new interpreter at the same address is not
 * mistaken for it). */
int orlix_interpreter_alive(const PyInterpreterState* interpreter, int64_t id);

/* Asks whichever thread of the live interpreter (`interpreter`, `id`) runs
 * Python code to let go of the lock at its next check between bytecodes (the
 * request a waiting thread of that interpreter would make). Returns whether
 * the interpreter was found. */
int orlix_ask_to_let_go(const PyInterpreterState* interpreter, int64_t id);

/* Withdraws such a request. For the caller that holds the lock and is about
 * to run code in that interpreter: a request made while no thread of it
 * waits would otherwise make its next holder hand the lock to nobody. */
void orlix_withdraw_let_go(PyInterpreterState* interpreter);

/* Wakes a thread that let go of the lock on request and waits for another
 * thread to take it; harmless when none waits. */
void orlix_wake_lock_handover(void);

/* With the lock held: makes SystemExit pending for `thread_state` (raised at
 * its next check between bytecodes) if that is a live thread state of the
 * live interpreter (`interpreter`, `id`) with nothing else pending. Returns
 * whether it was made pending. */
int orlix_raise_exit_in(const void* thread_state, const PyInterpreterState* interpreter, int64_t id);

/* Takes the live interpreter (`interpreter`, `id`) out of the runtime's list
 * without freeing it, for one whose threads cannot be stopped: Python's
 * shutdown then finds no interpreter left but the main one, and a thread of
 * it that wakes during the shutdown still finds its thread state and exits.
 * Returns whether it was found. */
int orlix_unlink_interpreter(const PyInterpreterState* interpreter, int64_t id);

#ifdef __cplusplus
}
#endif
