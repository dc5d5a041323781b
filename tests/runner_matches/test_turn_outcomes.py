"""How a unit's set-up and turn end: normally, with SystemExit, with an
exception that destroys the unit, with KeyboardInterrupt that aborts the
match; and what the turn records say."""

import os
import unittest

from match_harness import IDLE_BOT, MatchCase, read_replay, turn_records


class TurnOutcomes(MatchCase):
    def test_player_constructor_that_raises(self):
        failing = self.bot("failing", """
            class Player:
                def __init__(self):
                    raise ValueError("no player today")
                def run(self, controller):
                    pass
            """)
        idle = self.bot("idle", IDLE_BOT)
        match = self.play(failing, idle)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertIn("[runner] unit 1 failed to init: ValueError: no player today\n", match.stderr)
        result = match.result
        self.assertEqual((result["turns"], result["winner"], result["a_buildings"]), (1, "B", 0))
        self.assertEqual(match.progress, ["Completed turn 0"])
        rounds, _ = read_replay(self.replay_path())
        self.assertEqual([record.unit_id for record in turn_records(rounds)[0]], [2])

    def test_run_that_raises_destroys_the_unit(self):
        failing = self.bot("failing", """
            class Player:
                def run(self, controller):
                    print("before the fall")
                    1 / 0
            """)
        match = self.play(failing, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertIn("Traceback (most recent call last)", match.stderr)
        self.assertIn("ZeroDivisionError: division by zero", match.stderr)
        self.assertEqual((match.result["turns"], match.result["winner"]), (1, "B"))
        rounds, _ = read_replay(self.replay_path())
        [first, second] = turn_records(rounds)[0]
        self.assertEqual((first.unit_id, first.output, first.interrupted), (1, "before the fall\n", False))
        self.assertEqual(second.unit_id, 2)

    def test_output_is_captured_per_turn(self):
        bot = self.bot("greeter", """
            class Player:
                def run(self, controller):
                    if controller.get_current_round() == 0:
                        print("hi")
            """)
        match = self.play(bot, bot)
        self.assertEqual(match.returncode, 0, match.stderr)
        records = turn_records(read_replay(self.replay_path())[0])
        self.assertEqual([record.output for record in records[0]], ["hi\n", "hi\n"])
        self.assertEqual([record.output for record in records[1]], ["", ""])

    def test_a_turn_that_cannot_be_prepared_destroys_the_unit(self):
        bot = self.bot("saboteur", """
            import io
            class Player:
                def run(self, controller):
                    print("last words")
                    del io.StringIO  # the next turn's buffer cannot be made
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertIn("[runner] unit 1 turn setup failed: AttributeError: module 'io' has no attribute "
                      "'StringIO'\n", match.stderr)
        self.assertEqual((match.result["turns"], match.result["winner"]), (2, "B"))
        records = turn_records(read_replay(self.replay_path())[0])
        self.assertEqual([(record.unit_id, record.output) for record in records[0]], [(1, "last words\n"), (2, "")])
        self.assertEqual([record.unit_id for record in records[1]], [2])  # no record for the failed turn

    def test_system_exit_ends_the_turn(self):
        bot = self.bot("leaver", """
            import sys
            class Player:
                def run(self, controller):
                    print("leaving")
                    sys.exit(3)
            """)
        for budget, interrupted in ((0, False), (100, True)):
            with self.subTest(turn_timeout_ms=budget):
                match = self.play(bot, bot, turn_timeout_ms=budget)
                self.assertEqual(match.returncode, 0, match.stderr)
                self.assertEqual(match.result["turns"], 2000)
                records = turn_records(read_replay(self.replay_path())[0])
                flags = {record.interrupted for round_records in records for record in round_records}
                self.assertEqual(flags, {interrupted})
                self.assertEqual(records[5][0].output, "leaving\n")

    def test_keyboard_interrupt_aborts_the_match(self):
        bot = self.bot("quitter", """
            class Player:
                def run(self, controller):
                    if controller.get_current_round() == 2:
                        raise KeyboardInterrupt("stop the match")
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.errors, [["KeyboardInterrupt", "stop the match"]])
        self.assertEqual(match.progress, ["Completed turn 0"])
        self.assertFalse(os.path.exists(self.replay_path()))

    def test_a_match_after_an_aborted_one(self):
        quitter = self.bot("quitter", """
            class Player:
                def run(self, controller):
                    raise KeyboardInterrupt
            """)
        idle = self.bot("idle", IDLE_BOT)
        from match_harness import ENGINE_ROOT, map_path
        calls = [[[quitter, idle, ENGINE_ROOT, map_path("duel")], {}],
                 [[idle, idle, ENGINE_ROOT, map_path("duel")], {}]]
        match = self.play_calls(calls)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.errors, [["KeyboardInterrupt", ""]])
        self.assertEqual(dict(match.results[0])["turns"], 2000)


if __name__ == "__main__":
    unittest.main()
