# Replaces the thread modules of this interpreter by inert ones before a bot
# is imported from memory: locks never block, events and conditions never
# wait, and no thread can be started. Runs in __main__; its helper names are
# deleted again at the end (`sys` stays bound).
import sys
import types as _types
import _thread as _real_thread


class _NoOpLock:
    __slots__ = ()

    def acquire(self, blocking=True, timeout=-1):
        return True

    def release(self):
        pass

    def locked(self):
        return False

    def __enter__(self):
        return self.acquire()

    def __exit__(self, *exc_info):
        self.release()
        return False

    def __repr__(self):
        return "<_NoOpLock>"


class _NoOpCondition:
    # Held by the class: the script's own names are gone once it has run.
    _new_lock = _NoOpLock

    def __init__(self, lock=None):
        self._lock = lock if lock is not None else self._new_lock()

    def acquire(self, *args, **kwargs):
        return self._lock.acquire(*args, **kwargs)

    def release(self):
        return self._lock.release()

    def wait(self, timeout=None):
        return True

    def wait_for(self, predicate, timeout=None):
        return predicate()

    def notify(self, n=1):
        pass

    def notify_all(self):
        pass

    notifyAll = notify_all

    def __enter__(self):
        return self._lock.__enter__()

    def __exit__(self, *exc_info):
        return self._lock.__exit__(*exc_info)


class _NoOpEvent:
    def __init__(self):
        self._flag = False

    def is_set(self):
        return self._flag

    isSet = is_set

    def set(self):
        self._flag = True

    def clear(self):
        self._flag = False

    def wait(self, timeout=None):
        return self._flag


class _MainThread:
    name = "MainThread"
    ident = 1
    daemon = False

    def is_alive(self):
        return True


_main_thread = _MainThread()

_stub_thread = _types.ModuleType("_thread")
_stub_thread.LockType = _NoOpLock
_stub_thread.allocate_lock = _NoOpLock
_stub_thread.get_ident = _real_thread.get_ident
_stub_thread._count = _real_thread._count
sys.modules["_thread"] = _stub_thread

_stub_threading = _types.ModuleType("threading")
_stub_threading._shutdown = lambda: None
_stub_threading.Lock = _NoOpLock
_stub_threading.RLock = _NoOpLock
_stub_threading.Condition = _NoOpCondition
_stub_threading.Event = _NoOpEvent
_stub_threading.get_ident = _real_thread.get_ident
_stub_threading.current_thread = (lambda thread: lambda: thread)(_main_thread)
sys.modules["threading"] = _stub_threading

del _types, _real_thread, _NoOpLock, _NoOpCondition, _NoOpEvent, _MainThread
del _main_thread, _stub_thread, _stub_threading
