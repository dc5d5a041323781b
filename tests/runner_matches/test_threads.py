"""Threads that a bot starts and leaves behind: the interpreter they belong
to must not take the process down when it ends."""

import unittest

from match_harness import ENGINE_ROOT, IDLE_BOT, MatchCase, map_path, read_replay, turn_records

# Unit 1 (team A's first core) starts a thread and then dies by raising, so
# its interpreter is ended at the end of round 0 while team A plays on with
# its second core.
THREAD_BOT = """
import threading
import time

def spin():
    while True:
        pass

def block():
    threading.Event().wait()

def sleep():
    time.sleep(10 ** 6)

class Player:
    def run(self, controller):
        if controller.get_id() == 1 and controller.get_current_round() == 0:
            threading.Thread(target={target}, daemon={daemon}).start()
            raise RuntimeError("leaving a thread behind")
"""


class LeftThreads(MatchCase):
    def play_thread_bot(self, target, daemon):
        bot = self.bot("threads", THREAD_BOT.format(target=target, daemon=daemon))
        idle = self.bot("idle", IDLE_BOT)
        args = [bot, idle, ENGINE_ROOT, map_path("two_cores_a")]
        return self.play_calls([[args + ["one.replay26"], {}], [args + ["two.replay26"], {}]])

    def test_a_spinning_daemon_thread_is_stopped(self):
        match = self.play_thread_bot("spin", True)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual([dict(result)["turns"] for result in match.results], [2000, 2000])
        self.assertNotIn("[engine]", match.stderr)

    def test_blocked_threads_leave_their_interpreter_open(self):
        for target in ("block", "sleep"):
            for daemon in (True, False):
                with self.subTest(target=target, daemon=daemon):
                    match = self.play_thread_bot(target, daemon)
                    self.assertEqual(match.returncode, 0, match.stderr)
                    self.assertEqual([dict(result)["turns"] for result in match.results], [2000, 2000])
                    self.assertEqual(match.stderr.count("[engine] unit 1: 1 thread(s) of the bot still running; "
                                                        "its interpreter is left open\n"), 2)

    def test_spinning_threads_left_running_do_not_stall_the_match(self):
        # A thread joined within the turn does its work; a spinning one left
        # running may go on only in its unit's later turns and is asked to
        # stop at the end of each, so it cannot hold the shared GIL while
        # other interpreters wait for it.
        bot = self.bot("threads", """
            import threading
            def spin():
                while True:
                    pass
            class Player:
                def run(self, controller):
                    found = []
                    worker = threading.Thread(target=lambda: found.append(sum(range(10))))
                    worker.start()
                    worker.join()
                    print(found[0])
                    if controller.get_current_round() < 50:
                        threading.Thread(target=spin, daemon=True).start()
            """)
        match = self.play(bot, bot)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["turns"], 2000)
        records = turn_records(read_replay(self.replay_path())[0])
        self.assertEqual({record.output for round_records in records for record in round_records}, {"45\n"})

    def test_idle_workers_live_between_turns(self):
        # A pool made in Player() and reused every turn, and a worker started
        # in Player() that waits on a queue between jobs: both answer on
        # every turn of the match.
        bot = self.bot("workers", """
            import queue, threading
            from concurrent.futures import ThreadPoolExecutor
            class Player:
                def __init__(self):
                    self.pool = ThreadPoolExecutor(max_workers=2)
                    self.jobs, self.answers = queue.Queue(), queue.Queue()
                    threading.Thread(target=self.work, daemon=True).start()
                def work(self):
                    while True:
                        number = self.jobs.get()
                        self.answers.put(number * number)
                def run(self, controller):
                    number = controller.get_current_round()
                    self.jobs.put(number)
                    print(self.pool.submit(pow, number, 2).result(timeout=10), self.answers.get(timeout=10))
            """)
        match = self.play(bot, self.bot("idle", IDLE_BOT), turn_timeout_ms=1000)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["turns"], 2000)
        outputs = [[record.output for record in round_records if record.unit_id == 1]
                   for round_records in turn_records(read_replay(self.replay_path())[0])]
        self.assertEqual(outputs, [["%d %d\n" % (r * r, r * r)] for r in range(2000)])

    def test_a_worker_that_polls_between_turns_is_stopped(self):
        # It wakes every 5 ms, so it runs Python code while the other team's
        # bot sleeps, outside its own unit's turn: its SystemExit lands.
        poller = self.bot("poller", """
            import queue, threading
            class Player:
                def __init__(self):
                    self.jobs = queue.Queue()
                    self.worker = threading.Thread(target=self.poll, daemon=True)
                    self.worker.start()
                def poll(self):
                    while True:
                        try:
                            self.jobs.get(timeout=0.005)
                        except Exception:
                            pass
                def run(self, controller):
                    print(self.worker.is_alive())
            """)
        sleeper = self.bot("sleeper", """
            import time
            class Player:
                def run(self, controller):
                    if controller.get_current_round() < 20:
                        time.sleep(0.02)
            """)
        match = self.play(poller, sleeper)
        self.assertEqual(match.returncode, 0, match.stderr)
        outputs = [record.output for round_records in turn_records(read_replay(self.replay_path())[0])
                   for record in round_records if record.unit_id == 1]
        self.assertEqual(set(outputs[20:]), {"False\n"})

    def test_threads_alive_at_the_end_of_the_match(self):
        bot = self.bot("threads", """
            import threading
            class Player:
                def __init__(self):
                    threading.Thread(target=threading.Event().wait, daemon=True).start()
                    threading.Thread(target=threading.Event().wait).start()
                def run(self, controller):
                    pass
            """)
        match = self.play(bot, bot)
        self.assertEqual(match.returncode, 0, match.stderr)
        self.assertEqual(match.result["turns"], 2000)
        self.assertEqual(match.stderr.count("2 thread(s) of the bot still running"), 2)


if __name__ == "__main__":
    unittest.main()
