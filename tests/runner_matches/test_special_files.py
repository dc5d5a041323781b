"""A map path or a replay path that names a FIFO or another special file
fails at once with OSError instead of blocking in open(); /dev/null takes
the replay."""

import os
import unittest

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path

# Well below the harness's own limit: a blocking open() would otherwise keep
# the child waiting until that limit.
QUICK_TIMEOUT_S = 45


class SpecialFiles(MatchCase):
    def run_match(self, map_file, replay):
        bot = self.bot("idle", IDLE_BOT)
        return self.play_calls([[[bot, bot, ENGINE_ROOT, map_file, replay], {}]], timeout=QUICK_TIMEOUT_S)

    def test_a_fifo_as_map_fails_before_round_zero(self):
        fifo = os.path.join(self.folder, "pipe.map")
        os.mkfifo(fifo)
        match = self.run_match(fifo, "replay.replay26")
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.errors, [["OSError", "failed to load map %s: not a regular file" % fifo]])
        self.assertEqual(match.progress, [])
        self.assertFalse(os.path.exists(self.replay_path()))

    def test_a_fifo_as_replay_fails_after_the_match(self):
        fifo = os.path.join(self.folder, "pipe.replay26")
        os.mkfifo(fifo)
        match = self.run_match(map_path("duel"), fifo)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(len(match.progress), 20)  # every round was played
        self.assertEqual(match.errors, [["OSError", "failed to write replay %s: not a regular file" % fifo]])

    def test_dev_null_takes_the_replay(self):
        match = self.run_match(map_path("duel"), "/dev/null")
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["replay"], "/dev/null")
        self.assertEqual(match.result["turns"], 2000)


if __name__ == "__main__":
    unittest.main()
