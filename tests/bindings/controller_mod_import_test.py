"""The built extension module controller_mod, imported by a plain Python 3.12.

The cases that need a process of their own (which interpreter asks first,
which extension module is loaded first) run a fresh interpreter each.
"""

import importlib
import os
import shutil
import subprocess
import sys
import textwrap
import unittest


def run_fresh(code):
    """Runs `code` in a new Python process; returns its standard output."""
    done = subprocess.run([sys.executable, "-B", "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          timeout=60, env=os.environ)
    if done.returncode != 0:
        raise AssertionError(f"the child failed:\n{done.stdout}\n{done.stderr}")
    return done.stdout.strip()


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


class OneOwner(unittest.TestCase):
    def test_sub_interpreter_asking_first_leaves_the_main_interpreter_free(self):
        out = run_fresh("""
            import _xxsubinterpreters as interpreters
            sub = interpreters.create(isolated=False)
            try:
                interpreters.run_string(sub, "import controller_mod")
            except interpreters.RunFailedError as refused:
                print(refused)
            interpreters.destroy(sub)
            import controller_mod
            print(controller_mod.Controller.__name__, controller_mod.__all__)
            """)
        self.assertEqual(out.splitlines(), [
            "<class 'ImportError'>: controller_mod does not support sub-interpreters: it belongs to the "
            "interpreter that "
            "created it",
            "Controller ['Controller']",
        ])

    def test_two_extension_modules_share_one_class_and_one_engine_fault(self):
        # Either module may be loaded first; the probe's Controllers are of
        # the class that controller_mod holds, and its faults are of one
        # EngineFault class.
        check = """
            import controller_mod, orlix_probe as probe
            bot = probe.demo_controller()
            try:
                probe.raise_fault("x")
            except BaseException as fault:
                caught = fault
            print(type(bot) is controller_mod.Controller, bot.get_id(), type(caught) is probe.EngineFault,
                  probe.controller_module() is controller_mod)
            """
        self.assertEqual(run_fresh(check), "True 3 True True")
        probe_first = check.replace("import controller_mod, orlix_probe as probe",
                                    "import orlix_probe as probe, controller_mod")
        self.assertEqual(run_fresh(probe_first), "True 3 True True")

    @unittest.skipIf(shutil.which("nm") is None, "needs nm")
    def test_module_exports_only_its_entry_of_the_engine_code(self):
        import controller_mod

        symbols = subprocess.run(["nm", "-DC", "--defined-only", controller_mod.__file__], capture_output=True,
                                 text=True, check=True).stdout.splitlines()
        names = [line.split(maxsplit=2)[-1] for line in symbols]
        self.assertIn("PyInit_controller_mod", names)
        self.assertEqual([name for name in names if "orlix" in name], [])


if __name__ == "__main__":
    unittest.main()
