"""The example bots and the replay reader that the guide points to.

The README's match (examples/builder against examples/starter on the
example map) is played in a child process; its replay is read back to check
that every turret shot of the match hit the other team, and fed to
examples/replay_output.py, whose lines must show what the starter printed.
"""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ENGINE_ROOT = os.environ["ORLIX_ENGINE_ROOT"]
EXAMPLE_MAP = os.path.join(os.environ["ORLIX_EXAMPLE_MAPS"], "crossing.map")
EXAMPLES = os.path.join(ENGINE_ROOT, "examples")

sys.path.insert(0, EXAMPLES)
from replay_output import fields  # noqa: E402  (the reader's own message walker)

PLAY = textwrap.dedent("""
    import sys, orlix_engine
    result = orlix_engine.run_game(*sys.argv[1:5], sys.argv[5], seed=1, turn_timeout_ms=0)
    print("RESULT", result["winner"], result["win_condition"])
""")


def signed(value):
    return value - (1 << 64) if value >= 1 << 63 else value


def position(message):
    pos = dict(fields(message))
    return signed(pos.get(1, 0)), signed(pos.get(2, 0))


def friendly_shots(replay):
    """(round, turret position, target) of every turret shot whose target was
    the shooter's own team's: the builder bot on the target tile, or else the
    building covering it (a core covers the 3x3 tiles around its centre), as
    the turret's turn found them. A gunner's damage (and a removal it causes)
    is recorded before its shot, so what its turn removed still counts."""
    entities = {}  # id -> [team, kind field, (x, y)]
    removed_this_turn = {}
    found = []

    def building_at(tile):
        for entity in [*entities.values(), *removed_this_turn.values()]:
            x, y = entity[2]
            reach = 1 if entity[1] == 20 else 0  # ReplayEntity.core
            if entity[1] != 10 and abs(tile[0] - x) <= reach and abs(tile[1] - y) <= reach:
                return entity
        return None

    def occupant(tile):
        bots = [e for e in [*entities.values(), *removed_this_turn.values()]
                if e[1] == 10 and e[2] == tile]  # ReplayEntity.builder_bot
        return bots[0] if bots else building_at(tile)

    for round_index, turn in enumerate(value for number, value in fields(replay) if number == 3):
        for _, event in fields(turn):
            for kind, body in fields(event):
                values = dict(fields(body)) if kind in (1, 2, 3, 12) else {}
                if kind == 1:  # EntityEvent: a new or changed entity
                    entity = dict(fields(values[1]))
                    detail = next(number for number in entity if number >= 10)
                    entities[entity.get(1, 0)] = [entity.get(2, 0), detail, position(entity.get(3, b""))]
                elif kind == 2:  # MoveEvent
                    entities[values.get(1, 0)][2] = position(values.get(2, b""))
                elif kind == 3:  # RemoveEvent
                    gone = entities.pop(values.get(1, 0), None)
                    if gone is not None:
                        removed_this_turn[values.get(1, 0)] = gone
                elif kind == 9:  # TurnRecordEvent: a unit's turn ended
                    removed_this_turn.clear()
                elif kind == 12:  # TurretShotEvent
                    turret, target = position(values.get(1, b"")), position(values.get(2, b""))
                    shooter, hit = building_at(turret), occupant(target)
                    if hit is not None and hit[0] == shooter[0]:
                        found.append((round_index, turret, target))
    return found


class ExampleMatch(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="orlix-examples-")
        replay = os.path.join(cls._folder.name, "example.replay26")
        bots = [os.path.join(EXAMPLES, name, "main.py") for name in ("builder", "starter")]
        cls.played = subprocess.run([sys.executable, "-B", "-c", PLAY, *bots, ENGINE_ROOT, EXAMPLE_MAP, replay],
                                    capture_output=True, text=True, timeout=300)
        cls.replay_path = replay

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_the_builder_wins_without_losing_a_unit_to_its_own_code(self):
        self.assertEqual(self.played.returncode, 0, self.played.stderr)
        self.assertIn("RESULT A titanium_collected", self.played.stdout)
        self.assertNotIn("Traceback", self.played.stderr)

    def test_no_turret_shoots_its_own_team(self):
        with open(self.replay_path, "rb") as replay:
            data = replay.read()
        self.assertEqual(friendly_shots(data), [])

    def test_the_reader_shows_what_the_starter_printed(self):
        read = subprocess.run([sys.executable, "-B", os.path.join(EXAMPLES, "replay_output.py"), self.replay_path,
                               "2"], capture_output=True, text=True, timeout=60)
        self.assertEqual(read.returncode, 0, read.stderr)
        lines = read.stdout.splitlines()
        # The starter's core (unit 2) spawns in rounds 0, 100, ... while a
        # tile of the core is free, and says so.
        self.assertTrue(lines, read.stdout)
        self.assertEqual(lines[0], "round 0 unit 2: spawned a builder bot at (20, 1)")
        for line in lines:
            round_text = line.split()[1]
            self.assertEqual(int(round_text) % 100, 0, line)
            self.assertIn(" unit 2: spawned a builder bot at ", line)


class FriendlyShotDetector(unittest.TestCase):
    """The check above must be able to fail: a replay of the unfixed example
    gunner (firing at whatever it is given) shows shots at its own team."""

    def test_an_unchecked_gunner_is_caught(self):
        with tempfile.TemporaryDirectory(prefix="orlix-examples-") as folder:
            with open(os.path.join(EXAMPLES, "builder", "main.py"), encoding="utf-8") as original:
                source = original.read()
            check = "        if controller.get_team(struck) == controller.get_team():\n            return\n"
            self.assertIn(check, source)
            os.makedirs(os.path.join(folder, "careless"))
            with open(os.path.join(folder, "careless", "main.py"), "w", encoding="utf-8") as out:
                out.write(source.replace(check, ""))
            replay = os.path.join(folder, "careless.replay26")
            starter = os.path.join(EXAMPLES, "starter", "main.py")
            played = subprocess.run([sys.executable, "-B", "-c", PLAY, os.path.join(folder, "careless", "main.py"),
                                     starter, ENGINE_ROOT, EXAMPLE_MAP, replay],
                                    capture_output=True, text=True, timeout=300)
            self.assertEqual(played.returncode, 0, played.stderr)
            with open(replay, "rb") as data:
                self.assertNotEqual(friendly_shots(data.read()), [])


if __name__ == "__main__":
    unittest.main()
