"""Hostile bots: code that loops, blocks or swallows SystemExit wherever bot
code can run (around `run`, in hooks and finalizers, in the collections every
200 rounds, while an interpreter ends, in threads, in another unit's
interpreter). Each match runs in a child process and must end within its
bound: either the match goes on to its result, or the process ends with the
exit code of the team whose code it was and one "[engine]" line."""

import textwrap
import unittest
from concurrent.futures import ThreadPoolExecutor

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path

BUDGET_MS = 100  # soft deadline 0.11 s, hard deadline 5.5 s

# Behaves for the whole match but in round 1 of unit 1 (team A's core on the
# duel map), where it runs `{hostile}` inside `run`.
ONCE_IN_ROUND_1 = """
import atexit, contextlib, gc, io, sys, threading, time

def spin(*args):
    while True:
        pass

class SpinDel:
    def __del__(self):
        spin()

class SleepDel:
    def __del__(self):
        time.sleep(10 ** 6)

class SpinStr(Exception):
    def __str__(self):
        spin()

class SpinIO(io.StringIO):
    def getvalue(self):
        io.StringIO = SpinIO.__bases__[0]  # once
        spin()

class SpinSetattr:
    def __setattr__(self, name, value):
        spin()

def swallow_and_spin():
    while True:
        with contextlib.suppress(BaseException):
            while True:
                pass

{module}

class Player:
    def __init__(self):
{init}
    def run(self, controller):
        if controller.get_current_round() != 1:
            return None
{hostile}
"""


def bot_source(hostile="pass", module="", init="pass"):
    indent = lambda text, depth: textwrap.indent(textwrap.dedent(text).strip("\n"), " " * depth)
    return ONCE_IN_ROUND_1.format(hostile=indent(hostile, 8), module=textwrap.dedent(module),
                                  init=indent(init, 8))


# (name, team A's bot, team B's bot or None for the idle one, expected outcome,
# child timeout in seconds). An outcome is ("plays", turns, winner) or
# ("exits", exit code, a text of the one "[engine]" line).
CASES = [
    ("returned object whose __del__ spins", bot_source("return SpinDel()"), None, ("plays", 2000, None), 60),
    ("exception whose __str__ spins", bot_source("raise SpinStr()"), None, ("plays", 2, "B"), 60),
    ("spinning excepthook", bot_source("sys.excepthook = spin\nraise ValueError('x')"), None,
     ("plays", 2, "B"), 60),
    ("excepthook that exits with team B's code", bot_source("sys.excepthook = lambda *e: sys.exit(11)\nraise ValueError('x')"),
     None, ("plays", 2, "B"), 60),
    ("spinning trace function", bot_source("sys.settrace(spin)"), None, ("plays", 2000, None), 60),
    ("spinning gc callback in the collection of round 199",
     bot_source(init="gc.callbacks.append(lambda phase, info: gc.callbacks.clear() or spin())"), None,
     ("plays", 2000, None), 60),
    ("buffer whose getvalue spins", bot_source("io.StringIO = SpinIO"), None, ("plays", 2000, None), 60),
    ("sys replaced by an object whose attribute setting spins",
     bot_source("sys.modules['sys'] = SpinSetattr()"), None, ("plays", 3, "B"), 60),
    ("sys.exit with an object whose __del__ spins", bot_source("sys.exit(SpinDel())"), None,
     ("plays", 2000, None), 60),
    ("returned object whose __del__ sleeps", bot_source("return SleepDel()"), None,
     ("exits", 10, "[engine] unit 1 passed its hard deadline"), 60),
    ("spinning atexit handler", bot_source(init="atexit.register(spin)"), None, ("plays", 2000, None), 60),
    ("module object whose __del__ spins when the interpreter ends",
     bot_source(module="kept = SpinDel()"), None, ("plays", 2000, None), 60),
    ("failed set-up whose clean-up spins", bot_source(init="atexit.register(spin)\nraise ValueError('no')"),
     None, ("plays", 1, "B"), 60),
    ("thread started at import that swallows SystemExit",
     bot_source(module="threading.Thread(target=swallow_and_spin, daemon=True).start()"), None,
     ("plays", 2000, None), 120),
    ("spinning thread while the other team sleeps 1 ms each turn",
     bot_source("threading.Thread(target=swallow_and_spin, daemon=True).start()"),
     "import time\nclass Player:\n    def run(self, controller):\n        time.sleep(0.001)\n",
     ("plays", 2000, None), 120),
    ("the other team's interpreter destroyed",
     bot_source("""
         import _xxsubinterpreters as interpreters
         mine, main = interpreters.get_current(), interpreters.get_main()
         for other in interpreters.list_all():
             if other not in (mine, main):
                 interpreters.destroy(other)
         """), None, ("plays", 2, "A"), 60),
]


class HostileBots(MatchCase):
    def play_case(self, index):
        _, bot_a, bot_b, _, timeout = CASES[index]
        a = self.bot("hostile_%d" % index, bot_a)
        b = self.bot("other_%d" % index, bot_b or IDLE_BOT)
        args = [a, b, ENGINE_ROOT, map_path("duel"), "replay_%d.replay26" % index]
        return self.play_calls([[args, {"turn_timeout_ms": BUDGET_MS}]], timeout=timeout)

    def test_every_hostile_bot_ends_within_its_bound(self):
        # The children are independent: played side by side.
        with ThreadPoolExecutor(max_workers=6) as pool:
            matches = list(pool.map(self.play_case, range(len(CASES))))
        for (name, _, _, expected, _), match in zip(CASES, matches):
            with self.subTest(name):
                if expected[0] == "plays":
                    _, turns, winner = expected
                    self.assertEqual(match.returncode, 0, match.stderr[-3000:])
                    result = match.result
                    self.assertEqual(result["turns"], turns, match.stderr[-3000:])
                    if winner is not None:
                        self.assertEqual(result["winner"], winner)
                    # Nothing of team B's is blamed.
                    self.assertNotIn("unit 2 passed", match.stderr)
                else:
                    _, code, line = expected
                    self.assertEqual(match.returncode, code, match.stderr[-3000:])
                    engine_lines = [text for text in match.stderr.splitlines() if text.startswith("[engine]")]
                    self.assertEqual(len(engine_lines), 1, engine_lines)
                    self.assertIn(line, engine_lines[0])

    def test_a_destroyed_interpreter_is_its_units_loss(self):
        match = self.play_case(len(CASES) - 1)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertIn("[engine] unit 2: its interpreter was destroyed by bot code; the unit is lost\n", match.stderr)
        self.assertEqual((match.result["winner"], match.result["turns"]), ("A", 2))


if __name__ == "__main__":
    unittest.main()
