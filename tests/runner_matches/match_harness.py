"""Whole matches of orlix_engine played in child processes, and what they
leave behind: exit code, standard output and error, the result dict and the
replay file's turn records and round stats.

The build passes the places it uses through the environment:
ORLIX_ENGINE_ROOT (the engine folder with py/orlix), ORLIX_TEST_MAPS (the
encoded test maps) and PYTHONPATH (the folder of the built orlix_engine).
"""

import json
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest
from dataclasses import dataclass, field

ENGINE_ROOT = os.environ["ORLIX_ENGINE_ROOT"]
MAPS = os.environ["ORLIX_TEST_MAPS"]
CHILD_TIMEOUT_S = 120

DRIVER = textwrap.dedent("""
    import json, sys
    import orlix_engine
    calls = json.loads(sys.argv[1])
    for args, kwargs in calls:
        try:
            result = orlix_engine.run_game(*args, **kwargs)
        except BaseException as error:
            print("ERROR " + json.dumps([type(error).__name__, str(error)]), flush=True)
            continue
        print("RESULT " + json.dumps(list(result.items())), flush=True)
        print("SYSPATH %d" % len(sys.path), flush=True)
        import __main__
        print("MAIN " + " ".join(sorted(name for name in vars(__main__) if not name.startswith("_"))), flush=True)
""")

IDLE_BOT = """
class Player:
    def run(self, controller):
        pass
"""


def map_path(name):
    return os.path.join(MAPS, name + ".map")


@dataclass
class Match:
    returncode: int
    stdout: str
    stderr: str
    results: list = field(default_factory=list)  # one list of (key, value) per run_game
    errors: list = field(default_factory=list)  # [type name, text] per failed run_game
    sys_path_lengths: list = field(default_factory=list)  # len(sys.path) after each successful run_game
    main_names: list = field(default_factory=list)  # the host's __main__ names after each successful run_game

    @property
    def result(self):
        assert len(self.results) == 1, (self.results, self.errors, self.stderr)
        return dict(self.results[0])

    @property
    def progress(self):
        return [line for line in self.stdout.splitlines() if line.startswith("Completed turn")]


class MatchCase(unittest.TestCase):
    """A temporary folder per test, bots written into it, matches run from it."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="orlix-match-")
        self.folder = self._folder.name

    def tearDown(self):
        self._folder.cleanup()

    def bot(self, name, source, files=None):
        """Writes a bot folder `name` with main.py and further files; returns the entry path."""
        root = os.path.join(self.folder, name)
        os.makedirs(root, exist_ok=True)
        for relative, text in {"main.py": source, **(files or {})}.items():
            path = os.path.join(root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(textwrap.dedent(text))
        return os.path.join(root, "main.py")

    def play_calls(self, calls, timeout=CHILD_TIMEOUT_S, first_import=None):
        """Runs run_game once per (args, kwargs) in one child process, which
        imports the module `first_import` before orlix_engine when one is given."""
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        host = ("import %s\n" % first_import if first_import else "") + DRIVER
        done = subprocess.run(
            [sys.executable, "-B", "-c", host, json.dumps(calls)],
            cwd=self.folder, env=env, capture_output=True, text=True, timeout=timeout)
        match = Match(done.returncode, done.stdout, done.stderr)
        for line in done.stdout.splitlines():
            if line.startswith("RESULT "):
                match.results.append(json.loads(line[7:]))
            elif line.startswith("MAIN "):
                match.main_names.append(set(line[5:].split()))
            elif line.startswith("SYSPATH "):
                match.sys_path_lengths.append(int(line[8:]))
            elif line.startswith("ERROR "):
                match.errors.append(json.loads(line[6:]))
        return match

    def play(self, bot_a, bot_b, map_name="duel", replay="replay.replay26", **kwargs):
        args = [bot_a, bot_b, ENGINE_ROOT, map_path(map_name), replay]
        return self.play_calls([[args, kwargs]])

    def replay_path(self, name="replay.replay26"):
        return os.path.join(self.folder, name)


# ---- A reader for the parts of a replay file that the tests look at ----

def _varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def fields(data):
    """(field number, wire type, value) of one message; values of length-delimited fields are bytes."""
    at = 0
    while at < len(data):
        key, at = _varint(data, at)
        number, wire = key >> 3, key & 7
        if wire == 0:
            value, at = _varint(data, at)
        elif wire == 2:
            length, at = _varint(data, at)
            value, at = data[at:at + length], at + length
        elif wire == 5:
            value, at = data[at:at + 4], at + 4
        elif wire == 1:
            value, at = data[at:at + 8], at + 8
        else:
            raise ValueError("unknown wire type %d" % wire)
        yield number, wire, value


@dataclass
class TurnRecord:
    unit_id: int = 0
    output: str = ""
    interrupted: bool = False


def _signed(value):
    return value - (1 << 64) if value >= 1 << 63 else value


def read_replay(path):
    """The replay's rounds, each a list of ("turn", TurnRecord) and ("stats", [a titanium, b titanium])
    entries in order (other events are left out), and the replay's top-level scalar fields."""
    with open(path, "rb") as source:
        data = source.read()
    rounds, top = [], {}
    for number, _, value in fields(data):
        if number == 3:
            events = []
            for _, _, event in fields(value):
                for kind, _, body in fields(event):
                    if kind == 9:
                        record = TurnRecord()
                        for f, _, v in fields(body):
                            if f == 1:
                                record.unit_id = _signed(v)
                            elif f == 2:
                                record.output = v.decode("utf-8")
                            elif f == 4:
                                record.interrupted = bool(v)
                        events.append(("turn", record))
                    elif kind == 6:
                        titanium = []
                        for _, _, pair in fields(body):
                            for _, _, team in fields(pair):
                                titanium.append(next((_signed(v) for f, _, v in fields(team) if f == 1), 0))
                        events.append(("stats", titanium))
            rounds.append(events)
        elif number in (4, 5, 6):
            top[number] = value
    return rounds, top


def turn_records(rounds):
    return [[event for kind, event in events if kind == "turn"] for events in rounds]
