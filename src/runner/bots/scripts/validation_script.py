# Checks a bot's sources against the engine's rules for bot code before the
# bot may play. Runs in globals of its own holding `sources` (module name ->
# source text) and raises on the first file that breaks a rule: the parse
# error itself, or ValueError "<label>:<line>: <rule>".
import ast

ALLOWED = {
    "ArithmeticError", "AssertionError", "AttributeError", "BaseExceptionGroup",
    "BlockingIOError", "BrokenPipeError", "BufferError", "BytesWarning",
    "ChildProcessError", "ConnectionAbortedError", "ConnectionError",
    "ConnectionRefusedError", "ConnectionResetError", "DeprecationWarning",
    "EOFError", "EncodingWarning", "EnvironmentError", "Exception",
    "ExceptionGroup", "FileExistsError", "FileNotFoundError",
    "FloatingPointError", "FutureWarning", "GeneratorExit", "IOError",
    "ImportError", "ImportWarning", "IndentationError", "IndexError",
    "InterruptedError", "IsADirectoryError", "KeyError", "LookupError",
    "MemoryError", "ModuleNotFoundError", "NameError", "NotADirectoryError",
    "NotImplementedError", "OSError", "OverflowError",
    "PendingDeprecationWarning", "PermissionError", "ProcessLookupError",
    "RecursionError", "ReferenceError", "ResourceWarning", "RuntimeError",
    "RuntimeWarning", "StopAsyncIteration", "StopIteration", "SyntaxError",
    "SyntaxWarning", "SystemError", "TabError", "TimeoutError", "TypeError",
    "UnboundLocalError", "UnicodeDecodeError", "UnicodeEncodeError",
    "UnicodeError", "UnicodeTranslateError", "UnicodeWarning", "UserWarning",
    "ValueError", "Warning", "ZeroDivisionError", "GameError",
}


def _handler_names(handler):
    """The names a handler catches, or None when its type is not made of plain names."""
    if isinstance(handler.type, ast.Name):
        return [handler.type.id]
    if isinstance(handler.type, ast.Tuple) and all(isinstance(e, ast.Name) for e in handler.type.elts):
        return [e.id for e in handler.type.elts]
    return None


def _check(label, tree):
    for node in ast.walk(tree):
        if isinstance(node, (ast.Try, ast.TryStar)) and node.finalbody:
            line = node.finalbody[0].lineno
            raise ValueError(f"{label}:{line}: `finally` blocks are not allowed")
        if isinstance(node, ast.ExceptHandler):
            if node.type is None:
                raise ValueError(
                    f"{label}:{node.lineno}: bare `except:` is not allowed; use a specific exception type"
                )
            names = _handler_names(node)
            if names is None:
                raise ValueError(f"{label}:{node.lineno}: except handler types must be plain names")
            for name in names:
                if name not in ALLOWED:
                    raise ValueError(f"{label}:{node.lineno}: `{name}` is not an allowed exception type")


for _module_name, _source in sources.items():
    _label = "<bot>/" + _module_name.replace(".", "/") + ".py"
    _check(_label, ast.parse(_source, filename=_label))
