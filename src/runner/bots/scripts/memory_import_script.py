# Imports a bot from a source map held in memory: the module `main` and,
# through it, any module of `_sources` by its dotted name. Runs in globals of
# its own holding `_sources`; leaves the class `main.Player` as `_Player` and
# then wipes every source, so that none can be found again.
# It runs after THREAD_STUB_SCRIPT, so it imports as little as it can (the
# abstract base classes of importlib.abc would pull in half the library).
import sys
import importlib
import importlib.util


def _label(name, suffix):
    return "<bot>/" + name.replace(".", "/") + suffix


class _NamespaceLoader:
    def create_module(self, spec):
        return None

    def exec_module(self, module):
        pass


class _MemoryLoader:
    def __init__(self, name, source):
        self.name = name
        self.source = source

    def create_module(self, spec):
        return None

    def exec_module(self, module):
        spec = module.__spec__
        origin = spec.origin if spec is not None else "<bot>/" + self.name + ".py"
        code = compile(self.source, origin, "exec")
        exec(code, module.__dict__)


class _MemoryFinder:
    # Held by the class: the script's own names may be gone when it is used.
    _label = staticmethod(_label)

    def __init__(self, sources):
        self.sources = sources

    def _has_children(self, name):
        prefix = name + "."
        return any(key.startswith(prefix) for key in self.sources)

    def find_spec(self, fullname, path=None, target=None):
        if fullname in self.sources:
            is_package = self._has_children(fullname)
            spec = importlib.util.spec_from_loader(
                fullname,
                _MemoryLoader(fullname, self.sources[fullname]),
                origin=self._label(fullname, ".py"),
                is_package=is_package,
            )
            if is_package:
                spec.submodule_search_locations = [self._label(fullname, "")]
            spec.has_location = True
            return spec
        if self._has_children(fullname):
            spec = importlib.util.spec_from_loader(
                fullname, _NamespaceLoader(), origin=self._label(fullname, ""), is_package=True
            )
            spec.submodule_search_locations = [self._label(fullname, "")]
            return spec
        return None


_finder = _MemoryFinder(_sources)
sys.meta_path.insert(0, _finder)

_Player = importlib.import_module("main").Player

for _module in list(sys.modules.values()):
    _loader = getattr(getattr(_module, "__spec__", None), "loader", None)
    if hasattr(_loader, "source"):
        _loader.source = None
_finder.sources = {}
del _sources, _module, _loader, _finder
