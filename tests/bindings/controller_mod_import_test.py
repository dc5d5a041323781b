"""The built extension module controller_mod, imported by a plain Python 3.12."""

import importlib
import sys
import unittest


class ControllerModImport(unittest.TestCase):
    def test_module_and_class(self):
        import controller_mod

        self.assertEqual(controller_mod.__all__, ["Controller"])
        self.assertEqual(controller_mod.__doc__, "")
        cls = controller_mod.Controller
        self.assertEqual((cls.__name__, cls.__module__, cls.__doc__), ("Controller", "builtins", None))
        with self.assertRaisesRegex(TypeError, "^No constructor defined for Controller$"):
            cls()
        self.assertEqual(cls.get_scale_percent.__text_signature__, "($self)")

    def test_reimport_gives_the_same_module(self):
        import controller_mod

        del sys.modules["controller_mod"]
        self.assertIs(importlib.import_module("controller_mod"), controller_mod)


if __name__ == "__main__":
    unittest.main()
