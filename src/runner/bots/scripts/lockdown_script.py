# Locks a unit's interpreter down once its bot has been loaded from memory:
# the real thread modules cannot come back, the clock is frozen, memory
# addresses are hidden, and the easy ways to files, processes and the network
# are gone. Runs in __main__; its helper names are deleted at the end (`sys`,
# `os`, `builtins` and `gc` stay bound).
import sys
import os
import builtins
import gc
import _imp
import importlib
import importlib.machinery
import time as _time
import datetime as _datetime


def _guarded_modules_type():
    protected = frozenset(("_thread", "threading"))

    class GuardedModules(dict):
        """sys.modules whose thread modules stay the stubs."""

        __slots__ = ()

        def __setitem__(self, key, value):
            if key not in protected:
                dict.__setitem__(self, key, value)

        def __delitem__(self, key):
            if key not in protected:
                dict.__delitem__(self, key)

        def pop(self, key, *default):
            if key in protected and dict.__contains__(self, key):
                return dict.__getitem__(self, key)
            return dict.pop(self, key, *default)

        def popitem(self):
            for key in reversed(list(dict.keys(self))):
                if key not in protected:
                    return key, dict.pop(self, key)
            raise KeyError("popitem(): dictionary is empty")

        def clear(self):
            for key in list(dict.keys(self)):
                if key not in protected:
                    dict.__delitem__(self, key)

        def update(self, *args, **kwargs):
            for key, value in dict(*args, **kwargs).items():
                self[key] = value

        def __ior__(self, other):
            self.update(other)
            return self

    return GuardedModules


# 1. The thread stubs stay (done now: such a dict breaks the import machinery
#    while modules load).
sys.modules = _guarded_modules_type()(sys.modules)

# 2.
if hasattr(importlib, "reload"):
    del importlib.reload


# 3. The real _thread cannot be imported again.
def _block_builtin_thread():
    importer = importlib.machinery.BuiltinImporter
    find_spec = importer.find_spec
    create_builtin = _imp.create_builtin

    def blocked_find_spec(cls, fullname, path=None, target=None):
        if fullname == "_thread":
            return None
        return find_spec(fullname, path, target)

    def blocked_create_builtin(spec):
        if getattr(spec, "name", None) == "_thread":
            raise ImportError("_thread is blocked")
        return create_builtin(spec)

    importer.find_spec = classmethod(blocked_find_spec)
    _imp.create_builtin = blocked_create_builtin


_block_builtin_thread()

# 4. No replay path or other command-line arguments.
sys.argv = []

# 5. Against casual file reads.
del builtins.open


# 6. Identities without memory addresses, still distinct for live objects.
def _masked_id():
    real_id = builtins.id
    mask = int.from_bytes(os.urandom(8), "little")

    def id(obj, /):
        return real_id(obj) ^ mask

    return id


builtins.id = _masked_id()


# 7. Frozen time: bots cannot tell how old a submission is.
def _freeze_time():
    instant = 3351592800
    instant_ns = instant * 1_000_000_000
    real_localtime = _time.localtime
    real_gmtime = _time.gmtime
    real_strftime = _time.strftime

    _time.time = lambda: float(instant)
    _time.time_ns = lambda: instant_ns
    for name in ("monotonic", "perf_counter", "process_time", "thread_time"):
        setattr(_time, name, lambda: 0.0)
        setattr(_time, name + "_ns", lambda: 0)
    if hasattr(_time, "clock_gettime"):
        _time.clock_gettime = lambda clock_id: float(instant)
    if hasattr(_time, "clock_gettime_ns"):
        _time.clock_gettime_ns = lambda clock_id: instant_ns
    _time.localtime = lambda *args: real_localtime(instant)
    _time.gmtime = lambda *args: real_gmtime(instant)
    _time.strftime = lambda format, *args: real_strftime(format, real_localtime(instant))

    real_datetime = _datetime.datetime
    real_date = _datetime.date

    class datetime(real_datetime):
        @classmethod
        def now(cls, tz=None):
            return cls(2076, 3, 16, 14, 0, 0, tzinfo=tz)

        @classmethod
        def utcnow(cls):
            return cls(2076, 3, 16, 14, 0, 0)

        @classmethod
        def today(cls):
            return cls(2076, 3, 16, 14, 0, 0)

    class date(real_date):
        @classmethod
        def today(cls):
            return cls(2076, 3, 16)

    _datetime.datetime = datetime
    _datetime.date = date


_freeze_time()

# 8. No processes, raw file descriptors or changes to the file system.
for _name in (
    "system", "popen", "exec", "execl", "execle", "execlp", "execlpe", "execv",
    "execve", "execvp", "execvpe", "fork", "forkpty", "spawn", "spawnl",
    "spawnle", "spawnlp", "spawnlpe", "spawnv", "spawnve", "spawnvp",
    "spawnvpe", "kill", "killpg", "open", "read", "write", "fdopen", "listdir",
    "scandir", "walk", "symlink", "link", "rename", "replace", "remove",
    "unlink", "rmdir", "chmod", "chown", "lchown", "mkdir", "makedirs",
):
    if hasattr(os, _name):
        delattr(os, _name)

# 9. No walking the heap to other objects.
for _name in ("get_objects", "get_referrers", "get_referents"):
    if hasattr(gc, _name):
        delattr(gc, _name)

# 10. Modules that reach processes, sockets, signals and the terminal.
for _name in (
    "subprocess", "socket", "signal", "_posixsubprocess", "ctypes", "_ctypes",
    "_multiprocessing", "multiprocessing", "_posixshmem", "_socket", "_ssl",
    "ssl", "mmap", "fcntl", "resource", "select", "readline", "termios",
    "syslog", "grp",
):
    sys.modules.pop(_name, None)

del _imp, importlib, _time, _datetime, _name
del _guarded_modules_type, _block_builtin_thread, _masked_id, _freeze_time
