"""run_game's argument errors: raised before anything else happens, so they
are tested in this process (no match starts)."""

import inspect
import unittest

import orlix_engine

FOUR = ("a.py", "b.py", "root", "x.map")


class Arguments(unittest.TestCase):
    def test_signature_and_doc(self):
        self.assertEqual(str(inspect.signature(orlix_engine.run_game)),
                         "(player_a, player_b, engine_root, map_path, replay='replay.replay26', seed=1, "
                         "turn_timeout_ms=0)")
        self.assertIsNone(orlix_engine.run_game.__doc__)
        self.assertEqual(orlix_engine.__doc__, "")

    def test_sub_interpreters_cannot_initialise_the_module(self):
        import _xxsubinterpreters as interpreters
        interpreter = interpreters.create(isolated=False)  # one that lets single-phase modules try
        try:
            with self.assertRaises(interpreters.RunFailedError) as caught:
                interpreters.run_string(interpreter, "import orlix_engine")
        finally:
            interpreters.destroy(interpreter)
        self.assertEqual(str(caught.exception), "<class 'ImportError'>: orlix_engine does not support "
                                                "sub-interpreters: it belongs to the interpreter that created it")

    def test_matching_errors(self):
        cases = [
            (FOUR + ("r", 1, 0, "extra"), {},
             "run_game() takes from 4 to 7 positional arguments but 8 were given"),
            (FOUR, {"timeout": 5}, "run_game() got an unexpected keyword argument 'timeout'"),
            (FOUR + ("r",), {"replay": "s"}, "run_game() got multiple values for argument 'replay'"),
            (FOUR[:3], {}, "run_game() missing 1 required positional argument: 'map_path'"),
            (FOUR[:2], {}, "run_game() missing 2 required positional arguments: 'engine_root' and 'map_path'"),
            ((), {}, "run_game() missing 4 required positional arguments: 'player_a', 'player_b', "
                     "'engine_root', and 'map_path'"),
            (FOUR[:2], {"map_path": "m"}, "run_game() missing 1 required positional argument: 'engine_root'"),
        ]
        for args, kwargs, text in cases:
            with self.subTest(text=text):
                with self.assertRaises(TypeError) as caught:
                    orlix_engine.run_game(*args, **kwargs)
                self.assertEqual(str(caught.exception), text)

    def test_conversion_errors(self):
        class Index:
            def __index__(self):
                raise RuntimeError("index refused")

        cases = [
            ((b"a.py",) + FOUR[1:], {}, TypeError, "argument 'player_a': 'bytes' object cannot be converted to 'PyString'"),
            (FOUR, {"replay": 3}, TypeError, "argument 'replay': 'int' object cannot be converted to 'PyString'"),
            (FOUR, {"seed": 1.5}, TypeError,
             "argument 'seed': 'float' object cannot be interpreted as an integer"),
            (FOUR, {"turn_timeout_ms": "5"}, TypeError,
             "argument 'turn_timeout_ms': 'str' object cannot be interpreted as an integer"),
            (FOUR, {"seed": -1}, OverflowError, "can't convert negative int to unsigned"),
            (FOUR, {"seed": 2 ** 64}, OverflowError, "int too big to convert"),
            (FOUR, {"seed": Index()}, RuntimeError, "index refused"),
            # Converted in parameter order: the first bad one is reported.
            ((1, 2) + FOUR[2:], {}, TypeError, "argument 'player_a': 'int' object cannot be converted to 'PyString'"),
        ]
        for args, kwargs, error, text in cases:
            with self.subTest(text=text):
                with self.assertRaises(error) as caught:
                    orlix_engine.run_game(*args, **kwargs)
                self.assertIs(type(caught.exception), error)
                self.assertEqual(str(caught.exception), text)


if __name__ == "__main__":
    unittest.main()
