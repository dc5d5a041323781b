"""Reading a bot folder is bounded whatever its links: every real folder is
read once, and a folder beyond the reader's limits fails validation."""

import os
import unittest

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path

QUICK_TIMEOUT_S = 45

TOO_LARGE = ("SyntaxError: invalid syntax (bot folder too large: more than 100000 entries "
             "or 33554432 bytes of *.py, line 1)")


class BotFolderLimits(MatchCase):
    def play_quickly(self, bot_a, bot_b):
        return self.play_calls([[[bot_a, bot_b, ENGINE_ROOT, map_path("duel")], {}]], timeout=QUICK_TIMEOUT_S)

    def test_a_folder_of_links_to_links_plays(self):
        # Each level holds links a and b to the next: 2**20 link paths to the
        # deepest level, which the walk must not take one by one.
        entry = self.bot("linked", IDLE_BOT)
        level = os.path.dirname(entry)
        for depth in range(20):
            below = os.path.join(self.folder, "level%d" % (depth + 1))
            os.mkdir(below)
            with open(os.path.join(below, "m.py"), "w") as out:
                out.write("LEVEL = %d\n" % (depth + 1))
            os.symlink(below, os.path.join(level, "a"))
            os.symlink(below, os.path.join(level, "b"))
            level = below
        match = self.play_quickly(entry, self.bot("idle", IDLE_BOT))
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["turns"], 2000)

    def test_a_bot_beyond_the_limits_fails_validation(self):
        huge = self.bot("huge", IDLE_BOT)
        # Sparse: claims 100 GiB, read only up to the limit.
        with open(os.path.join(os.path.dirname(huge), "data.py"), "w") as out:
            out.truncate(100 << 30)
        good = self.bot("good", IDLE_BOT)
        cases = [
            (huge, good, 10, "Bot A failed validation: %s\n" % TOO_LARGE),
            (good, huge, 11, "Bot B failed validation: %s\n" % TOO_LARGE),
        ]
        for bot_a, bot_b, code, line in cases:
            with self.subTest(code=code):
                match = self.play_quickly(bot_a, bot_b)
                self.assertEqual(match.returncode, code, match.stderr)
                self.assertEqual(match.stderr, line)
                self.assertFalse(os.path.exists(self.replay_path()))


if __name__ == "__main__":
    unittest.main()
