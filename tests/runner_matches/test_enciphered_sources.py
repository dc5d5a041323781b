"""Whole matches on enciphered bot sources, played by a C++ host that calls
run_match itself (run_game always takes the plain path): the bot folders are
enciphered here with keys made for each test, read back deciphered, and
every unit imports its bot from memory behind inert thread modules and under
the lock-down."""

import json
import os
import shutil
import subprocess
import textwrap
import unittest
from dataclasses import dataclass

from match_harness import CHILD_TIMEOUT_S, ENGINE_ROOT, MatchCase, map_path, read_replay, turn_records

DRIVER = os.environ["ORLIX_MATCH_DRIVER"]

# What a unit sees of its interpreter, written once per unit from `run` with
# io.open (the lock-down deletes the built-in open). Every file of these bots
# is long enough that a wrong key leaves none of it valid UTF-8.
SENSES = '''
"""What a unit can see of its interpreter from run, written to a file."""
import builtins
import io
import json
import os
import sys
import threading
import time

# Module code runs while the bot is imported: before the lock-down.
MODULE_SAW_OPEN = hasattr(builtins, "open")


def open_state():
    try:
        open
    except NameError:
        return "undefined"
    return "defined"


def observations():
    lock = threading.Lock()
    return {
        "module_saw_open": MODULE_SAW_OPEN,
        "open": open_state(),
        "argv": list(sys.argv),
        "time": time.time(),
        "monotonic": time.monotonic(),
        "gmtime": list(time.gmtime()[:6]),
        "os_system": hasattr(os, "system"),
        "os_listdir": hasattr(os, "listdir"),
        "thread_name": threading.current_thread().name,
        "lock_twice": [lock.acquire(), lock.acquire(timeout=0.05)],
    }


def record(path, seen):
    with io.open(path, "a", encoding="utf-8") as out:
        out.write(json.dumps(seen) + "\\n")
'''

# Team A: a core that spawns a builder bot; the builder's second turn raises
# out of a module of a subfolder without __init__.py (a namespace package).
BOT_A = {
    "main.py": '''
        """Team A: a core that spawns one builder bot, which fails on its second turn."""
        from orlix import EntityType, Position
        import senses
        import helpers.trace

        class Player:
            def __init__(self):
                self.recorded = False
                self.open_at_init = senses.open_state()

            def run(self, controller):
                kind = controller.get_entity_type()
                if not self.recorded:
                    seen = senses.observations()
                    seen.update(unit="core" if kind == EntityType.CORE else "builder", entry=Player.__module__,
                                open_at_init=self.open_at_init, label=helpers.trace.failing_frame())
                    senses.record("seen_a.jsonl", seen)
                    self.recorded = True
                round_ = controller.get_current_round()
                print("A", controller.get_id(), round_)
                if kind == EntityType.CORE and round_ == 0:
                    centre = controller.get_position()
                    controller.spawn_builder(Position(centre.x, centre.y - 1))
                if kind == EntityType.BUILDER_BOT and round_ == 2:
                    helpers.trace.explode()
        ''',
    "senses.py": SENSES,
    "helpers/trace.py": '''
        """Frames of a module in a subfolder: where a traceback says they are."""
        import traceback


        def failing_frame():
            try:
                return 1 // 0
            except ZeroDivisionError as error:
                return traceback.extract_tb(error.__traceback__)[-1].filename


        def explode():
            raise RuntimeError("boom from a subfolder")
        ''',
}

# Team B: a regular package with __init__.py; the core resigns in round 12.
BOT_B = {
    "main.py": '''
        """Team B: a core that greets every round and resigns in round 12."""
        import lib.senses
        import lib.util

        class Player:
            def __init__(self):
                self.recorded = False
                self.open_at_init = lib.senses.open_state()

            def run(self, controller):
                if not self.recorded:
                    seen = lib.senses.observations()
                    seen.update(unit="core", entry=Player.__module__, open_at_init=self.open_at_init)
                    lib.senses.record("seen_b.jsonl", seen)
                    self.recorded = True
                print(lib.util.greeting(controller.get_current_round()))
                if controller.get_current_round() == 12:
                    controller.resign("gg")
        ''',
    "lib/__init__.py": '''
        """The package of team B's helpers; it holds nothing itself."""
        ''',
    "lib/util.py": '''
        """Team B's words for each round."""


        def greeting(round_):
            return "B greets round %d" % round_
        ''',
    "lib/senses.py": SENSES,
}

# What every unit sees on the in-memory path: the lock-down comes after the
# bot's modules are imported and before Player() is made.
FROZEN_ENVIRONMENT = {
    "module_saw_open": True,
    "open_at_init": "undefined",
    "open": "undefined",
    "argv": [],
    "time": 3351592800.0,
    "monotonic": 0.0,
    "gmtime": [2076, 3, 16, 14, 0, 0],
    "os_system": False,
    "os_listdir": False,
    "thread_name": "MainThread",
    "lock_twice": [True, True],
}


def new_key():
    """A team's key and first counter block, as hex, made afresh."""
    return os.urandom(32).hex(), os.urandom(16).hex()


@dataclass
class DriverRun:
    returncode: int
    stdout: str
    stderr: str

    @property
    def result(self):
        fields = {}
        for line in self.stdout.splitlines():
            if line.startswith("RESULT "):
                _, field, value = (line.split(" ", 2) + [""])[:3]
                fields[field] = value
        return fields


class EncipheredMatchCase(MatchCase):
    def write_bot(self, name, files):
        """Writes the bot folder `name` from (relative path, text) pairs; returns the folder."""
        folder = os.path.join(self.folder, name)
        for relative, text in files.items():
            path = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as out:
                out.write(textwrap.dedent(text))
        return folder

    def encipher(self, folder, key):
        """Copies `folder` beside itself with every file enciphered; returns the copy."""
        copy = folder + "-enciphered"
        shutil.copytree(folder, copy)
        files = [os.path.join(where, name) for where, _, names in os.walk(copy) for name in names]
        subprocess.run([DRIVER, "encipher", *key, *files], check=True, timeout=CHILD_TIMEOUT_S)
        return copy

    def drive(self, entry_a, entry_b, replay, *options):
        done = subprocess.run(
            [DRIVER, "play", entry_a, entry_b, ENGINE_ROOT, map_path("duel"), replay, "7", *options],
            cwd=self.folder, capture_output=True, text=True, timeout=CHILD_TIMEOUT_S)
        return DriverRun(done.returncode, done.stdout, done.stderr)

    def seen(self, team):
        with open(os.path.join(self.folder, "seen_%s.jsonl" % team), encoding="utf-8") as lines:
            return [json.loads(line) for line in lines]

    def forget_seen(self):
        for team in ("a", "b"):
            os.remove(os.path.join(self.folder, "seen_%s.jsonl" % team))


class InMemory(EncipheredMatchCase):
    def setUp(self):
        super().setUp()
        self.plain_a = self.write_bot("a", BOT_A)
        self.plain_b = self.write_bot("b", BOT_B)
        self.key_a, self.key_b = new_key(), new_key()
        self.ciphered_a = self.encipher(self.plain_a, self.key_a)
        self.ciphered_b = self.encipher(self.plain_b, self.key_b)

    def play_enciphered(self, replay="enciphered.replay26", key_a=None, key_b=None, a=None, b=None):
        return self.drive(a or os.path.join(self.ciphered_a, "main.py"), b or os.path.join(self.ciphered_b, "main.py"),
                          replay, "--encrypted", "--keys", *(key_a or self.key_a), *(key_b or self.key_b))

    def test_both_bots_play_from_memory_under_the_lock_down(self):
        with open(os.path.join(self.ciphered_a, "main.py"), "rb") as source:
            self.assertNotIn(b"Player", source.read())  # what lies on disk is ciphertext
        run = self.play_enciphered()
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.result, {"winner": "0", "turns": "13", "win_condition": "resigned",
                                      "resign_message": "gg", "a_units": "0", "a_buildings": "1",
                                      "b_units": "0", "b_buildings": "0"})
        seen_a, seen_b = self.seen("a"), self.seen("b")
        self.assertEqual([seen["unit"] for seen in seen_a], ["core", "builder"])  # both of A's interpreters
        for seen in seen_a + seen_b:
            with self.subTest(team_unit=seen["unit"]):
                self.assertEqual({name: seen[name] for name in FROZEN_ENVIRONMENT}, FROZEN_ENVIRONMENT)
                self.assertEqual(seen["entry"], "main")
        self.assertEqual({seen["label"] for seen in seen_a}, {"<bot>/helpers/trace.py"})
        # The builder's uncaught error, printed by the runner with the label of its frame.
        self.assertIn('File "<bot>/helpers/trace.py", line 14, in explode', run.stderr)
        self.assertIn("RuntimeError: boom from a subfolder", run.stderr)

        records = turn_records(read_replay(os.path.join(self.folder, "enciphered.replay26"))[0])
        self.assertEqual([record.output for record in records[0]], ["A 1 0\n", "B greets round 0\n"])
        self.assertEqual([record.output for record in records[2]], ["A 1 2\n", "B greets round 2\n", "A 3 2\n"])
        self.assertEqual(records[12][-1].output, "B greets round 12\n")

    def test_the_plain_path_gives_the_same_replay(self):
        enciphered = self.play_enciphered()
        self.assertEqual(enciphered.returncode, 0, enciphered.stderr)
        self.forget_seen()
        entries = (os.path.join(self.plain_a, "main.py"), os.path.join(self.plain_b, "main.py"))
        # The switch alone, without keys, keeps the plain path too.
        for replay, options in (("plain.replay26", ()), ("switch_only.replay26", ("--encrypted",))):
            with self.subTest(options=options):
                run = self.drive(*entries, replay, *options)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.result, enciphered.result)
                with open(os.path.join(self.folder, "enciphered.replay26"), "rb") as first, \
                        open(os.path.join(self.folder, replay), "rb") as second:
                    self.assertEqual(first.read(), second.read())
                # Imported from the entry files, with no stub and no lock-down.
                for seen in self.seen("a") + self.seen("b"):
                    self.assertEqual((seen["open_at_init"], seen["open"], seen["entry"], seen["lock_twice"]),
                                     ("defined", "defined", "player_mod", [True, False]))
                    self.assertNotEqual(seen["time"], FROZEN_ENVIRONMENT["time"])
                self.assertEqual({seen["label"] for seen in self.seen("a")},
                                 {os.path.join(self.plain_a, "helpers", "trace.py")})
                self.forget_seen()

    def test_a_wrong_key_leaves_no_bot_to_load(self):
        missing_main = "ModuleNotFoundError: No module named 'main'"
        cases = [
            ("a", 10, "Bot A failed to load: %s\n" % missing_main),
            ("b", 11, "Bot B failed to load: %s\n" % missing_main),
            ("both", 12, "Both bots failed to load: A=%s, B=%s\n" % (missing_main, missing_main)),
        ]
        for wrong, code, line in cases:
            with self.subTest(wrong=wrong):
                run = self.play_enciphered(key_a=new_key() if wrong in ("a", "both") else None,
                                           key_b=new_key() if wrong in ("b", "both") else None)
                self.assertEqual((run.returncode, run.stderr, run.stdout), (code, line, ""))
                self.assertFalse(os.path.exists(os.path.join(self.folder, "enciphered.replay26")))

    def test_each_team_is_deciphered_with_its_own_key(self):
        run = self.play_enciphered(key_a=self.key_b, key_b=self.key_a)
        self.assertEqual(run.returncode, 12, run.stderr)
        self.assertTrue(run.stderr.startswith("Both bots failed to load: "), run.stderr)

    def test_a_bot_without_a_root_main_py(self):
        # Its entry file is player.py: the file path loads it, the in-memory
        # path looks for the module main alone.
        files = dict(BOT_B)
        files["player.py"] = files.pop("main.py")
        plain = self.write_bot("no_main", files)
        ciphered = self.encipher(plain, self.key_b)
        run = self.play_enciphered(b=os.path.join(ciphered, "player.py"))
        self.assertEqual((run.returncode, run.stderr), (11, "Bot B failed to load: ModuleNotFoundError: No module "
                                                            "named 'main'\n"))
        run = self.drive(os.path.join(self.plain_a, "main.py"), os.path.join(plain, "player.py"), "plain.replay26")
        self.assertEqual(run.returncode, 0, run.stderr)

    def test_validation_reads_the_deciphered_sources(self):
        files = dict(BOT_A)
        files["main.py"] = '''
            """Team A, with a clause the rules refuse."""
            try:
                import senses
            finally:
                pass

            class Player:
                def run(self, controller):
                    pass
            '''
        ciphered = self.encipher(self.write_bot("finally", files), self.key_a)
        run = self.play_enciphered(a=os.path.join(ciphered, "main.py"))
        self.assertEqual((run.returncode, run.stderr),
                         (10, "Bot A failed validation: ValueError: <bot>/main.py:6: `finally` blocks are not "
                              "allowed\n"))


if __name__ == "__main__":
    unittest.main()
