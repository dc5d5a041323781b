"""Matches whose bots act: resigning, self-destruction, spawning, the example
bots, and actions attempted outside the acting unit's own turn."""

import functools
import os
import unittest

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path, read_replay, turn_records

METHODS_PROBE = """
class Player:
    def run(self, controller):
        print(" ".join(name for name in dir(type(controller)) if not name.startswith("_")))
        raise SystemExit
"""


@functools.lru_cache(maxsize=None)
def controller_methods():
    """The names of the built Controller's methods, as a bot sees them."""
    case = MatchCase("run")
    case.setUp()
    try:
        probe = case.bot("probe", METHODS_PROBE)
        match = case.play(probe, probe)
        records = turn_records(read_replay(case.replay_path())[0])
        return frozenset(records[0][0].output.split())
    finally:
        case.tearDown()


def needs(*names):
    missing = sorted(set(names) - controller_methods())
    return unittest.skipIf(missing, "Controller lacks %s" % ", ".join(missing))


class Actions(MatchCase):
    def test_bots_see_the_controller_methods(self):
        # What the other tests here are chosen by: the methods a bot's Controller has.
        self.assertTrue({"get_id", "get_current_round", "get_global_resources"} <= controller_methods())
        self.assertNotIn("__init__", controller_methods())

    @needs("resign")
    def test_resign(self):
        bot = self.bot("resigner", """
            class Player:
                def run(self, controller):
                    if controller.get_current_round() == 5:
                        controller.resign("gg")
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT), turn_timeout_ms=100)
        self.assertEqual(match.returncode, 0, match.stderr)
        result = match.result
        self.assertEqual((result["turns"], result["winner"], result["win_condition"], result["resign_message"]),
                         (6, "B", "resigned", "gg"))
        records = turn_records(read_replay(self.replay_path())[0])
        self.assertFalse(records[5][0].interrupted)  # resigned: not an interrupted turn
        self.assertTrue(records[4][0].interrupted is False)

    @needs("self_destruct")
    def test_self_destruct_with_a_budget_is_not_interrupted(self):
        bot = self.bot("bomber", """
            class Player:
                def run(self, controller):
                    if controller.get_current_round() == 2:
                        controller.self_destruct()
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT), turn_timeout_ms=100)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual((match.result["turns"], match.result["winner"]), (3, "B"))
        records = turn_records(read_replay(self.replay_path())[0])
        self.assertEqual([record.interrupted for record in records[2]], [False, False])

    @needs("spawn_builder", "get_entity_type")
    def test_a_spawned_builder_bot_moves_from_the_next_round(self):
        bot = self.bot("spawner", """
            from orlix import EntityType, Position
            class Player:
                def run(self, controller):
                    if controller.get_entity_type() == EntityType.CORE:
                        if controller.get_current_round() == 0:
                            centre = controller.get_position()
                            print(controller.spawn_builder(Position(centre.x, centre.y - 1)))
                    else:
                        print("builder in round", controller.get_current_round())
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["a_units"], 1)
        records = turn_records(read_replay(self.replay_path())[0])
        new_id = int(records[0][0].output)
        self.assertEqual([record.unit_id for record in records[0]], [1, 2])
        self.assertEqual([record.unit_id for record in records[1]], [1, 2, new_id])
        self.assertEqual(records[1][2].output, "builder in round 1\n")

    @needs("spawn_builder", "build_conveyor", "build_harvester", "build_gunner", "fire")
    def test_the_example_bots_play(self):
        builder = os.path.join(ENGINE_ROOT, "examples", "builder", "main.py")
        starter = os.path.join(ENGINE_ROOT, "examples", "starter", "main.py")
        example_map = os.path.join(os.environ["ORLIX_EXAMPLE_MAPS"], "crossing.map")
        match = self.play_calls([[[builder, starter, ENGINE_ROOT, example_map], {}]])
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertNotIn("Traceback", match.stderr)
        result = match.result
        self.assertEqual(result["winner"], "A")
        self.assertGreater(result["a_titanium_collected"], 1000)  # harvesters feed the core
        self.assertGreater(result["a_units"], 4)  # builder bots and gunners
        self.assertGreater(result["b_buildings"], 20)  # the starter's roads


class OutOfTurn(MatchCase):
    """A Controller kept past its turn can still answer queries but cannot act."""

    @needs("resign", "draw_indicator_dot")
    def test_an_exit_handler_cannot_act_after_the_last_round(self):
        # Also when the host imports controller_mod first, so that the
        # Controller class and its methods come from that module's copy of
        # the bindings rather than the engine's.
        bot = self.bot("late", """
            import atexit
            from orlix import GameError

            def act_late(controller):
                for name, act in (("draw_indicator_dot", lambda: controller.draw_indicator_dot((0, 0), 1, 2, 3)),
                                  ("resign", lambda: controller.resign("too late"))):
                    try:
                        act()
                    except (GameError, ValueError) as refused:  # ValueError: the type cache is gone by then
                        with open("refused.txt", "a") as out:
                            out.write("%d %s: %s\\n" % (controller.get_id(), name, refused))

            class Player:
                def __init__(self):
                    self.registered = False
                def run(self, controller):
                    if not self.registered:
                        atexit.register(act_late, controller)
                        self.registered = True
            """)
        idle = self.bot("idle", IDLE_BOT)
        refused_path = os.path.join(self.folder, "refused.txt")
        for first_import in (None, "controller_mod"):
            with self.subTest(first_import=first_import):
                match = self.play_calls([[[bot, idle, ENGINE_ROOT, map_path("duel")], {}]], first_import=first_import)
                self.assertEqual(match.returncode, 0, match.stderr)
                self.assertEqual(match.result["turns"], 2000)
                self.assertIsNone(match.result["resign_message"])
                self.assertNotEqual(match.result["win_condition"], "resigned")
                with open(refused_path) as refused:
                    self.assertEqual(refused.read(), "1 draw_indicator_dot: Unit can act only during its own turn\n"
                                                     "1 resign: Unit can act only during its own turn\n")
                os.remove(refused_path)

    @needs("resign")
    def test_a_finalizer_in_the_periodic_collection_cannot_act(self):
        bot = self.bot("haunted", """
            from orlix import GameError

            class Ghost:
                def __init__(self, controller):
                    self.controller = controller
                    self.cycle = self
                def __del__(self):
                    try:
                        self.controller.resign("from a finalizer")
                    except GameError as refused:
                        with open("refused.txt", "a") as out:
                            out.write("round %d: %s\\n" % (self.controller.get_current_round(), refused))

            class Player:
                def run(self, controller):
                    if controller.get_current_round() == 0:
                        Ghost(controller)  # collected only by the collection after round 199
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual((match.result["turns"], match.result["resign_message"]), (2000, None))
        with open(os.path.join(self.folder, "refused.txt")) as refused:
            # Collected at the close of round 199, when the round counter reads 200.
            self.assertEqual(refused.read(), "round 200: Unit can act only during its own turn\n")


if __name__ == "__main__":
    unittest.main()
