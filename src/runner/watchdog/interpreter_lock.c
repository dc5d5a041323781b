/* The shared interpreter lock seen from a thread that may not hold it: see
 * interpreter_lock.h. The fields used here are the runtime's own:
 * `_PyRuntime.interpreters` (the list of interpreters and its lock, which
 * guards the lists of thread states too), each interpreter's `ceval` (its
 * request to let go of the lock and the flag that makes its threads look at
 * requests between bytecodes) and the lock's `last_holder`, `locked` and
 * `switch_number`. */

#define Py_BUILD_CORE 1
#include <Python.h>

#include <pthread.h>

#include "internal/pycore_ceval.h"
#include "internal/pycore_gil.h"
#include "internal/pycore_interp.h"
#include "internal/pycore_pystate.h"
#include "internal/pycore_runtime.h"

#include "runner/watchdog/interpreter_lock.h"

static struct _gil_runtime_state* shared_lock(void) { return _PyRuntime.interpreters.main->ceval.gil; }

static void lock_lists(void) { PyThread_acquire_lock(_PyRuntime.interpreters.mutex, WAIT_LOCK); }
static void unlock_lists(void) { PyThread_release_lock(_PyRuntime.interpreters.mutex); }

/* With the list lock held. */
static PyInterpreterState* live_interpreter(const PyInterpreterState* wanted, int64_t id) {
  for (PyInterpreterState* interp = _PyRuntime.interpreters.head; interp != NULL; interp = interp->next) {
    if (interp == wanted) return interp->id == id ? interp : NULL;
  }
  return NULL;
}

/* With the list lock held. */
static PyThreadState* live_thread(PyInterpreterState* interp, const void* wanted) {
  for (PyThreadState* state = interp->threads.head; state != NULL; state = state->next) {
    if (state == wanted) return state;
  }
  return NULL;
}

int orlix_python_shutting_down(void) {
  return _PyRuntimeState_GetFinalizing(&_PyRuntime) != NULL || _PyRuntime.interpreters.main == NULL;
}

OrlixLockReading orlix_read_lock(void) {
  struct _gil_runtime_state* gil = shared_lock();
  OrlixLockReading reading;
  reading.switches = gil->switch_number; /* written under the lock's mutex; a stale count only delays */
  reading.holder = (const void*)_Py_atomic_load_relaxed(&gil->last_holder);
  reading.locked = _Py_atomic_load_relaxed(&gil->locked) > 0;
  return reading;
}

int orlix_find_thread(const void* thread_state, OrlixThreadPlace* place) {
  int found = 0;
  lock_lists();
  for (PyInterpreterState* interp = _PyRuntime.interpreters.head; interp != NULL && !found; interp = interp->next) {
    PyThreadState* state = live_thread(interp, thread_state);
    if (state != NULL) {
      place->interpreter = interp;
      place->interpreter_id = interp->id;
      place->thread_id = state->thread_id;
      found = 1;
    }
  }
  unlock_lists();
  return found;
}

int orlix_interpreter_alive(const PyInterpreterState* interpreter, int64_t id) {
  lock_lists();
  const int alive = live_interpreter(interpreter, id) != NULL;
  unlock_lists();
  return alive;
}

int orlix_ask_to_let_go(const PyInterpreterState* interpreter, int64_t id) {
  lock_lists();
  PyInterpreterState* interp = live_interpreter(interpreter, id);
  if (interp != NULL) {
    _Py_atomic_store_relaxed(&interp->ceval.gil_drop_request, 1);
    _Py_atomic_store_relaxed(&interp->ceval.eval_breaker, 1);
  }
  unlock_lists();
  return interp != NULL;
}

void orlix_withdraw_let_go(PyInterpreterState* interpreter) {
  /* The eval loop recomputes its flag when it finds nothing to do. */
  _Py_atomic_store_relaxed(&interpreter->ceval.gil_drop_request, 0);
}

void orlix_wake_lock_handover(void) {
  struct _gil_runtime_state* gil = shared_lock();
  pthread_mutex_lock(&gil->switch_mutex);
  pthread_cond_signal(&gil->switch_cond);
  pthread_mutex_unlock(&gil->switch_mutex);
}

int orlix_raise_exit_in(const void* thread_state, const PyInterpreterState* interpreter, int64_t id) {
  int raised = 0;
  lock_lists();
  PyInterpreterState* interp = live_interpreter(interpreter, id);
  PyThreadState* state = interp != NULL ? live_thread(interp, thread_state) : NULL;
  if (state != NULL && state->async_exc == NULL) {
    state->async_exc = Py_NewRef(PyExc_SystemExit);
    _PyEval_SignalAsyncExc(interp);
    raised = 1;
  }
  unlock_lists();
  return raised;
}

int orlix_unlink_interpreter(const PyInterpreterState* interpreter, int64_t id) {
  int found = 0;
  lock_lists();
  for (PyInterpreterState** link = &_PyRuntime.interpreters.head; *link != NULL; link = &(*link)->next) {
    if (*link == interpreter && (*link)->id == id) {
      *link = (*link)->next;
      found = 1;
      break;
    }
  }
  unlock_lists();
  return found;
}
