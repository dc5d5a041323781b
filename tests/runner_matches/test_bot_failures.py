"""Bots that cannot play end the host process with exit code 10 (team A),
11 (team B) or 12 (both) and one line on standard error."""

import os
import unittest

from match_harness import IDLE_BOT, MatchCase

FINALLY_BOT = """
class Player:
    def run(self, controller):
        try:
            pass
        finally:
            print("never")
"""

RAISING_IMPORT_BOT = """
raise RuntimeError("broken at import")
"""


class BotFailures(MatchCase):
    def test_validation_failures(self):
        good = self.bot("good", IDLE_BOT)
        bad = self.bot("bad", FINALLY_BOT)
        text = "ValueError: <bot>/main.py:7: `finally` blocks are not allowed"
        cases = [
            (bad, good, 10, "Bot A failed validation: %s\n" % text),
            (good, bad, 11, "Bot B failed validation: %s\n" % text),
            (bad, bad, 12, "Both bots failed validation: A=%s, B=%s\n" % (text, text)),
        ]
        for bot_a, bot_b, code, line in cases:
            with self.subTest(code=code):
                match = self.play(bot_a, bot_b)
                self.assertEqual(match.returncode, code, match.stderr)
                self.assertEqual(match.stderr, line)
                self.assertEqual(match.results + match.errors, [])
                self.assertFalse(os.path.exists(self.replay_path()))

    def test_trial_load_failures(self):
        good = self.bot("good", IDLE_BOT)
        bad = self.bot("bad", RAISING_IMPORT_BOT)
        missing = os.path.join(self.folder, "missing", "main.py")
        text = "RuntimeError: broken at import"
        missing_text = "FileNotFoundError: [Errno 2] No such file or directory: '%s'" % missing
        cases = [
            (bad, good, 10, "Bot A failed to load: %s\n" % text),
            (good, bad, 11, "Bot B failed to load: %s\n" % text),
            (bad, missing, 12, "Both bots failed to load: A=%s, B=%s\n" % (text, missing_text)),
        ]
        for bot_a, bot_b, code, line in cases:
            with self.subTest(code=code):
                match = self.play(bot_a, bot_b)
                self.assertEqual(match.returncode, code, match.stderr)
                self.assertTrue(match.stderr.endswith(line), match.stderr)
                self.assertEqual(match.results + match.errors, [])

    def test_a_bot_without_player_fails_to_load(self):
        bot = self.bot("nameless", "class Robot:\n    pass\n")
        match = self.play(self.bot("good", IDLE_BOT), bot)
        self.assertEqual(match.returncode, 11)
        self.assertTrue(match.stderr.endswith(
            "Bot B failed to load: AttributeError: module 'player_mod' has no attribute 'Player'\n"), match.stderr)


class TurnBudget(MatchCase):
    def test_a_spinning_bot_is_interrupted_and_the_match_goes_on(self):
        spinner = self.bot("spinner", """
            class Player:
                def run(self, controller):
                    print("spinning in", controller.get_current_round())
                    if controller.get_current_round() < 3:
                        while True:
                            pass
            """)
        match = self.play(spinner, self.bot("idle", IDLE_BOT), turn_timeout_ms=20)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["turns"], 2000)
        self.assertEqual(match.result["a_buildings"], 1)
        from match_harness import read_replay, turn_records
        records = turn_records(read_replay(self.replay_path())[0])
        spinner_turns = [round_records[0] for round_records in records]
        self.assertEqual([turn.interrupted for turn in spinner_turns[:4]], [True, True, True, False])
        self.assertEqual(spinner_turns[1].output, "spinning in 1\n")


if __name__ == "__main__":
    unittest.main()
