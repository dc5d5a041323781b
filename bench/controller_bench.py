"""Cost of Controller calls against an empty Python method call, in one process.

Run with Python 3.12 and the build folder that holds the test probe module:
    python3.12 bench/controller_bench.py build/release

No Controller method takes a position yet, so the position call is the probe's
`position_query(controller, pos)`: a query run through the methods' own
skeleton (argument matching, receiver check, position conversion, read borrow,
cached result).
"""

import os
import sys
import timeit

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
sys.path[:0] = [os.path.join(BUILD, "tests", "bindings"), os.path.join(ROOT, "py")]

import orlix  # noqa: E402
import orlix_probe as probe  # noqa: E402

probe.install_type_cache()
controller = probe.demo_controller()
position_query = probe.position_query


class Empty:
    def none(self):
        pass

    def one(self, pos):
        pass


empty = Empty()
pos = orlix.Position(3, 4)
NUMBER = 200_000


def per_call(statement):
    timer = timeit.Timer(statement, globals=globals())
    return min(timer.repeat(repeat=9, number=NUMBER)) / NUMBER


def main():
    empty_none = per_call("empty.none()")
    empty_one = per_call("empty.one(pos)")
    print(f"empty method call          {empty_none * 1e9:7.1f} ns")
    print(f"empty method call (1 arg)  {empty_one * 1e9:7.1f} ns")
    for name in ("get_id", "get_global_resources", "get_road_cost"):
        cost = per_call(f"controller.{name}()")
        print(f"{name + '()':<27}{cost * 1e9:7.1f} ns  {cost / empty_none:4.2f}x empty   (aim <= 2x)")
    for label, statement in (("Position", "position_query(controller, pos)"),
                             ("tuple", "position_query(controller, (3, 4))")):
        cost = per_call(statement)
        print(f"{'position arg (' + label + ')':<27}{cost * 1e9:7.1f} ns  {cost / empty_one:4.2f}x empty(1 arg)"
              f"  {cost / empty_none:4.2f}x empty   (aim <= 4x)")


if __name__ == "__main__":
    main()
