"""The Controller reference of the bot guide against the built class.

Every public method of controller_mod.Controller is defined in the guide's
"Controller reference" exactly once, as a bold code span holding its text
signature (**`move(direction)`**), and the reference defines nothing else.
Anywhere in the guide, a call written in code (`controller.fire(target)`,
`get_gunner_target()`) names a method that exists, or one of the few other
callables the guide talks about.
"""

import os
import re
import unittest

import controller_mod

GUIDE = os.environ["ORLIX_GUIDE"]
REFERENCE_HEADING = "## Controller reference"

# Callables other than Controller methods that the guide shows in code.
OTHER_CALLABLES = {"Position", "Direction", "Player", "print", "run", "id", "random.Random"}


def signature_text(name):
    """`name(params)` as the guide writes it: the text signature without $self."""
    params = getattr(controller_mod.Controller, name).__text_signature__
    params = params.removeprefix("(").removesuffix(")").removeprefix("$self").removeprefix(", ")
    return f"{name}({params})"


def reference_section(text):
    start = text.index(REFERENCE_HEADING)
    end = text.find("\n## ", start + len(REFERENCE_HEADING))
    return text[start:] if end < 0 else text[start:end]


class ControllerReference(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(GUIDE, encoding="utf-8") as guide:
            cls.guide = guide.read()
        cls.methods = sorted(name for name in dir(controller_mod.Controller) if not name.startswith("_"))

    def test_the_class_has_every_method_the_engine_lists(self):
        self.assertEqual(len(self.methods), 97)

    def test_every_method_is_defined_once_with_its_signature(self):
        defined = re.findall(r"\*\*`([a-z_]+\([^`]*\))`\*\*", reference_section(self.guide))
        names = [definition.split("(")[0] for definition in defined]
        faults = {
            "defined, but not a method of Controller": sorted(set(names) - set(self.methods)),
            "methods missing from the reference": sorted(set(self.methods) - set(names)),
            "defined twice": sorted(name for name in set(names) if names.count(name) > 1),
            "signature differs from the class": sorted(
                definition for definition, name in zip(defined, names)
                if name in self.methods and definition != signature_text(name)),
        }
        self.assertEqual({fault: listed for fault, listed in faults.items() if listed}, {})

    def test_calls_in_code_name_existing_methods(self):
        called = set()
        for span in re.findall(r"`([^`\n]+)`", self.guide):
            called.update(re.findall(r"(?:\bcontroller\.)?\b([A-Za-z_][\w.]*)\(", span))
        unknown = sorted(name for name in called if name not in self.methods and name not in OTHER_CALLABLES)
        self.assertEqual(unknown, [])

    def test_code_blocks_call_existing_methods(self):
        for block in re.findall(r"```python\n(.*?)```", self.guide, flags=re.S):
            for name in re.findall(r"\bcontroller\.(\w+)\(", block):
                with self.subTest(name):
                    self.assertIn(name, self.methods)


if __name__ == "__main__":
    unittest.main()
