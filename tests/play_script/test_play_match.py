"""scripts/play_match.py, the Python half of scripts/play: what it refuses
before anything is built, the maps drawn as text that it encodes first, and
the one line it makes of an error out of run_game."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

ENGINE_ROOT = os.environ["ORLIX_ENGINE_ROOT"]
BUILD = os.environ["ORLIX_BUILD"]
PLAY_MATCH = os.path.join(ENGINE_ROOT, "scripts", "play_match.py")

IDLE_BOT = textwrap.dedent("""
    class Player:
        def run(self, controller):
            if controller.get_current_round() == 1:
                controller.resign("done")
""")
SMALL_MAP = ";a comment\n.........\n.A.....B.\n.........\n"


class PlayMatch(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory(prefix="orlix-play-")
        self.folder = self._folder.name
        os.makedirs(os.path.join(self.folder, "bot"))
        self.bot = self.write("bot/main.py", IDLE_BOT)
        self.build = os.path.join(self.folder, "build")
        # The encoder of the real build; the encoded maps go to a build folder of the test's own.
        os.makedirs(os.path.join(self.build, "examples"))
        os.symlink(os.path.join(BUILD, "examples", "encode_map_text"),
                   os.path.join(self.build, "examples", "encode_map_text"))

    def tearDown(self):
        self._folder.cleanup()

    def write(self, name, text, mode="w"):
        path = os.path.join(self.folder, name)
        with open(path, mode) as out:
            out.write(text)
        return path

    def play(self, *args, check_only=False):
        command = [sys.executable, "-B", PLAY_MATCH, "--engine-root", ENGINE_ROOT, "--build", self.build]
        if check_only:
            command.append("--check-only")
        return subprocess.run([*command, *args], cwd=self.folder, capture_output=True, text=True, timeout=120)

    def assert_refused(self, done, text, code=2):
        self.assertEqual(done.returncode, code, done.stderr)
        self.assertEqual(done.stderr.splitlines(), [text])
        self.assertNotIn("Completed turn", done.stdout)

    def test_bots_that_are_no_entry_file_are_refused_before_anything_runs(self):
        readme = self.write("notes.txt", "a bot?")
        cases = [
            (self.folder, f"scripts/play: bot A: {self.folder} is a folder; give the bot's entry file, "
                          "such as my_bot/main.py"),
            (os.path.join(self.folder, "bot"),
             f"scripts/play: bot A: {self.folder}/bot is a folder; did you mean {self.folder}/bot/main.py?"),
            (os.path.join(self.folder, "missing.py"), f"scripts/play: bot A: {self.folder}/missing.py does not exist"),
            (readme, f"scripts/play: bot A: {readme} is not a .py file; give the bot's entry file, "
                     "such as my_bot/main.py"),
        ]
        for bot, refusal in cases:
            for check_only in (True, False):
                with self.subTest(bot=bot, check_only=check_only):
                    self.assert_refused(self.play(bot, self.bot, check_only=check_only), refusal)

    def test_check_only_passes_good_arguments_and_plays_nothing(self):
        done = self.play(self.bot, self.bot, self.write("small.txt", SMALL_MAP), check_only=True)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))

    def test_help_ends_the_check(self):
        done = self.play("--help", check_only=True)
        self.assertEqual(done.returncode, 100, done.stderr)
        self.assertIn("usage: scripts/play", done.stdout)

    def test_a_map_drawn_as_text_is_encoded_and_played(self):
        done = self.play(self.bot, self.bot, self.write("small.txt", SMALL_MAP))
        self.assertEqual(done.returncode, 0, done.stderr)
        encoded = os.path.join(self.build, "maps", "from_text", "small.map")
        self.assertIn(f"scripts/play: map {self.folder}/small.txt encoded into {encoded}", done.stdout)
        self.assertIn("'turns': 2,", done.stdout)  # both resign in round 1
        self.assertTrue(os.path.isfile(encoded))

    def test_text_that_does_not_encode_is_refused_with_the_encoders_reason(self):
        bad = self.write("bad.txt", "..A..\n..B\n")
        self.assert_refused(self.play(self.bot, self.bot, bad),
                            f"scripts/play: map: {bad} is text but not a map that encodes: "
                            f"{bad}: row 1 is not as wide as the first")

    def test_an_error_of_the_match_is_one_line_and_exit_code_1(self):
        broken = self.write("broken.map", b"\x08\x09\x1a\xff", mode="wb")
        done = self.play(self.bot, self.bot, broken)
        self.assertEqual(done.returncode, 1)
        lines = done.stderr.splitlines()
        self.assertEqual(len(lines), 1, done.stderr)
        self.assertTrue(lines[0].startswith(f"scripts/play: the match failed: OSError: failed to load map {broken}: "),
                        lines[0])

    def test_a_missing_map_is_refused(self):
        missing = os.path.join(self.folder, "nowhere.map")
        self.assert_refused(self.play(self.bot, self.bot, missing, check_only=True),
                            f"scripts/play: map: {missing} is not a file")


if __name__ == "__main__":
    unittest.main()
