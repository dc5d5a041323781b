"""The result dict, the replay file, the progress lines and the defaults of run_game."""

import os
import unittest

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path, read_replay

KEYS = [
    "replay", "winner", "turns", "win_condition", "resign_message",
    "a_titanium", "a_axionite", "a_titanium_collected", "a_axionite_collected",
    "b_titanium", "b_axionite", "b_titanium_collected", "b_axionite_collected",
    "a_units", "a_buildings", "b_units", "b_buildings",
]


class FullMatch(MatchCase):
    def test_idle_match_with_defaults(self):
        bot = self.bot("idle", IDLE_BOT)
        match = self.play_calls([[[bot, bot, ENGINE_ROOT, map_path("duel")], {}]])
        self.assertEqual(match.returncode, 0, match.stderr)
        result = match.result
        self.assertEqual(list(result), KEYS)
        # Income of 10 titanium after every fourth round, 500 times, on 500 to start.
        self.assertEqual(result, dict(result, replay="replay.replay26", turns=2000, win_condition="coinflip",
                                      resign_message=None, a_titanium=5500, b_titanium=5500, a_axionite=0,
                                      a_units=0, a_buildings=1, b_units=0, b_buildings=1))
        self.assertIn(result["winner"], ("A", "B"))
        self.assertTrue(os.path.isfile(self.replay_path()))
        self.assertEqual(match.progress, ["Completed turn %d" % r for r in range(0, 2000, 100)])

    def test_round_stats_show_income_from_round_three(self):
        bot = self.bot("idle", IDLE_BOT)
        match = self.play(bot, bot)
        self.assertEqual(match.returncode, 0, match.stderr)
        rounds, _ = read_replay(self.replay_path())
        self.assertEqual(len(rounds), 2000)
        stats = [next(value for kind, value in events if kind == "stats") for events in rounds]
        self.assertEqual(stats[:8], [[500, 500]] * 3 + [[510, 510]] * 4 + [[520, 520]])
        self.assertEqual(stats[-1], [5500, 5500])

    def test_same_seed_same_bytes(self):
        # The rules' random draws (the coin flip of a timeout) follow the seed;
        # the bot itself is deterministic (a bot's own `random` is not seeded).
        bot = self.bot("chatty", """
            class Player:
                def run(self, controller):
                    print(controller.get_id(), controller.get_current_round())
            """)
        replays = []
        for name in ("first.replay26", "second.replay26"):
            match = self.play(bot, bot, replay=name, seed=77)
            self.assertEqual(match.returncode, 0, match.stderr)
            with open(self.replay_path(name), "rb") as replay:
                replays.append(replay.read())
        self.assertEqual(replays[0], replays[1])
        self.assertGreater(len(replays[0]), 2000 * 2 * 8)
        winners = set()
        for seed in range(1, 9):
            match = self.play(bot, bot, replay="seed.replay26", seed=seed)
            winners.add(match.result["winner"])
        self.assertEqual(winners, {"A", "B"})  # the seed reaches the rules' generator

    def test_extreme_integer_arguments_are_accepted(self):
        bot = self.bot("idle", IDLE_BOT)
        args = [bot, bot, ENGINE_ROOT, map_path("duel")]
        calls = [[args + ["max.replay26"], {"seed": 2 ** 64 - 1, "turn_timeout_ms": 2 ** 64 - 1}],
                 [args + ["bool.replay26"], {"seed": True, "turn_timeout_ms": 1000}]]
        match = self.play_calls(calls)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual([dict(result)["turns"] for result in match.results], [2000, 2000], match.errors)

    def test_two_matches_in_one_process(self):
        bot = self.bot("idle", IDLE_BOT)
        args = [bot, bot, ENGINE_ROOT, map_path("duel")]
        match = self.play_calls([[args + ["one.replay26"], {}], [args + ["two.replay26"], {}]])
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(len(match.results), 2, match.stderr)
        one, two = (dict(result) for result in match.results)
        self.assertEqual(dict(one, replay="two.replay26"), two)
        self.assertEqual(len(match.progress), 40)
        # Each match puts the engine's py folder and the engine folder in front once more.
        first, second = match.sys_path_lengths
        self.assertEqual(second - first, 2)
        # The standard modules imported before the bots load are bound in the host's __main__.
        preimported = {
            "traceback", "linecache", "tokenize", "reprlib", "random", "math", "cmath", "heapq", "collections",
            "functools", "itertools", "json", "struct", "hashlib", "time", "datetime", "enum", "re", "copy",
            "base64", "zlib", "binascii", "array", "bisect", "pickle", "csv", "dataclasses", "typing", "operator",
            "io", "codecs", "encodings", "decimal", "fractions", "statistics", "unicodedata", "string",
            "textwrap", "numbers", "pprint", "pathlib", "os", "logging", "contextlib", "abc", "weakref", "types",
            "inspect", "warnings"}
        self.assertEqual(len(preimported), 49)
        self.assertTrue(preimported <= match.main_names[0], preimported - match.main_names[0])


class Failures(MatchCase):
    def test_map_errors(self):
        bot = self.bot("idle", IDLE_BOT)
        missing = os.path.join(self.folder, "nowhere.map")
        cases = [
            (map_path("lone_core"), "map must have a core for each team"),
            (missing, "No such file or directory (os error 2)"),
        ]
        for path, text in cases:
            with self.subTest(path=path):
                match = self.play_calls([[[bot, bot, ENGINE_ROOT, path], {}]])
                self.assertEqual(match.returncode, 0, match.stderr)
                self.assertEqual(match.errors, [["OSError", "failed to load map %s: %s" % (path, text)]])
                self.assertFalse(os.path.exists(self.replay_path()))

    def test_replay_that_cannot_be_written(self):
        bot = self.bot("idle", IDLE_BOT)
        with open(os.path.join(self.folder, "plain_file"), "w"):
            pass
        replay = os.path.join(self.folder, "plain_file", "inside", "r.replay26")
        match = self.play(bot, bot, replay=replay)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(len(match.progress), 20)  # after all rounds
        [[name, text]] = match.errors
        self.assertEqual(name, "OSError")
        self.assertTrue(text.startswith("failed to write replay %s: " % replay), text)


if __name__ == "__main__":
    unittest.main()
