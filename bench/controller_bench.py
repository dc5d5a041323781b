"""Cost of Controller calls against an empty Python method call, in one process.

Run with Python 3.12 and the build folder that holds the test probe module:
    python3.12 bench/controller_bench.py build/release

The Controllers come from the probe module: `demo_controller()` (a builder bot
on a small open map) and `bench_controllers()` (a core, a builder bot and a
gunner in a crowded area, so that the area queries return long lists).
`can_build_conveyor` is the whole path of a build test that passes: two
conversions, the own-unit lookup and every rule of the check.

`move` changes the state, so it is timed as a move east and back west with
the probe's `ready_to_move` clearing the move cooldown after each; the time of
`ready_to_move` alone is taken off. Each move records two events. In one
endless turn the turn's event list grows to hundreds of thousands of entries,
with reallocations and fresh pages that no match has; so the probe's
`new_turn` opens a new turn every TURN_ROUND_TRIPS round trips (256 events, a
busy round's worth), as the round loop does once per round, for the first
`move` figure. The endless-turn figure is printed beside it.
"""

import os
import sys
import timeit

sys.dont_write_bytecode = True  # no __pycache__ in the source tree's py folder

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "release")
sys.path[:0] = [os.path.join(BUILD, "tests", "bindings"), os.path.join(ROOT, "py")]

import orlix  # noqa: E402
import orlix_probe as probe  # noqa: E402

probe.install_type_cache()
controller = probe.demo_controller()
crowd = probe.bench_controllers()
core, bot, gunner = crowd["core"], crowd["bot"], crowd["gunner"]
Position = orlix.Position
mover = probe.mover_controller()
ready_to_move = probe.ready_to_move
west = orlix.Direction.WEST


class Empty:
    def none(self):
        pass

    def one(self, pos):
        pass

    def two(self, pos, direction):
        pass


empty = Empty()
pos = orlix.Position(6, 7)
beside = orlix.Position(7, 6)  # next to the demo controller's builder bot at (6, 6)
east = orlix.Direction.EAST
NUMBER = 200_000
MOVES = 20_000  # each records two events, so fewer rounds
TURN_ROUND_TRIPS = 64  # 4 events each
new_turn = probe.new_turn

# Queries without arguments, on the unit that can answer them.
NO_ARGUMENT = [
    ("controller", "get_id"), ("controller", "get_global_resources"), ("controller", "get_road_cost"),
    ("controller", "get_scale_percent"), ("controller", "get_action_cooldown"), ("controller", "get_move_cooldown"),
    ("gunner", "get_ammo_amount"), ("gunner", "get_ammo_type"), ("controller", "get_unit_count"),
    ("bot", "get_unit_count"),  # 3 of its team among 103 units
]
# Queries with a position, for a Position and for a tuple.
POSITIONAL = ["get_tile_env", "is_tile_empty", "get_tile_building_id", "get_tile_builder_bot_id",
              "is_tile_passable", "is_in_vision"]


def per_call(statement, number=NUMBER):
    timer = timeit.Timer(statement, globals=globals())
    return min(timer.repeat(repeat=9, number=number)) / number


def main():
    empty_none = per_call("empty.none()")
    empty_one = per_call("empty.one(pos)")
    print(f"empty method call                 {empty_none * 1e9:7.1f} ns")
    print(f"empty method call (1 arg)         {empty_one * 1e9:7.1f} ns")
    empty_two = per_call("empty.two(beside, east)")
    print(f"empty method call (2 args)        {empty_two * 1e9:7.1f} ns")

    print("-- no-argument queries (aim <= 2x empty)")
    for owner, name in NO_ARGUMENT:
        cost = per_call(f"{owner}.{name}()")
        print(f"{owner + '.' + name + '()':<34}{cost * 1e9:7.1f} ns  {cost / empty_none:4.2f}x empty")
    for owner, name in (("gunner", "get_gunner_target"), ("gunner", "get_attackable_tiles")):
        cost = per_call(f"{owner}.{name}()", NUMBER // 10)
        print(f"{owner + '.' + name + '()':<34}{cost * 1e9:7.1f} ns  {cost / empty_none:4.2f}x empty"
              "  (makes Positions)")
    new_position = per_call("Position(6, 7)")
    print(f"{'Position(6, 7) in Python':<34}{new_position * 1e9:7.1f} ns  {new_position / empty_none:4.2f}x empty")

    print("-- queries with a position (aim <= 4x empty)")
    for name in POSITIONAL:
        for label, argument in (("Position", "pos"), ("tuple", "(6, 7)")):
            cost = per_call(f"controller.{name}({argument})")
            print(f"{name + '(' + label + ')':<34}{cost * 1e9:7.1f} ns  {cost / empty_one:4.2f}x empty(1 arg)"
                  f"  {cost / empty_none:4.2f}x empty")
    for label, statement in (("get_team(id)", "controller.get_team(3)"), ("get_hp()", "controller.get_hp()")):
        cost = per_call(statement)
        print(f"{label:<34}{cost * 1e9:7.1f} ns  {cost / empty_one:4.2f}x empty(1 arg)")

    print("-- area queries at the largest radius (13 x 13 scan), per returned item")
    print(f"{'':<34}{'call':>9}  {'items':>5}  {'per item':>8}  {'Python list of as many':>22}")
    for name in ("get_nearby_entities", "get_nearby_buildings", "get_nearby_units"):
        count = len(getattr(core, name)())
        ints = tuple(range(1000, 1000 + count))
        globals()["ints"] = ints
        cost = per_call(f"core.{name}()", NUMBER // 50)
        baseline = per_call("[i for i in ints]", NUMBER // 50)
        print(f"{'core.' + name + '()':<34}{cost * 1e9:7.0f} ns  {count:5d}  {cost / count * 1e9:6.1f} ns"
              f"  {baseline / count * 1e9:6.1f} ns/int")
    count = len(core.get_nearby_tiles())
    globals()["coords"] = tuple((i % 13, i // 13) for i in range(count))
    cost = per_call("core.get_nearby_tiles()", NUMBER // 100)
    baseline = per_call("[Position(x, y) for x, y in coords]", NUMBER // 100)
    print(f"{'core.get_nearby_tiles()':<34}{cost * 1e9:7.0f} ns  {count:5d}  {cost / count * 1e9:6.1f} ns"
          f"  {baseline / count * 1e9:6.1f} ns/Position")

    print("-- actions' tests (aim <= 4x empty)")
    if not controller.can_build_conveyor(beside, east):
        raise SystemExit("the demo builder bot should be able to build a conveyor beside it")
    cost = per_call("controller.can_build_conveyor(beside, east)")
    print(f"{'can_build_conveyor':<34}{cost * 1e9:7.1f} ns  {cost / empty_two:4.2f}x empty(2 args)"
          f"  {cost / empty_none:4.2f}x empty")
    can_move = per_call("mover.can_move(east)")
    reset = per_call("ready_to_move(mover)", MOVES)
    round_trip = "mover.move(east); ready_to_move(mover); mover.move(west); ready_to_move(mover)"
    endless = per_call(round_trip, MOVES) / 2 - reset
    globals()["trips"] = range(TURN_ROUND_TRIPS)
    turns = MOVES // TURN_ROUND_TRIPS
    loop = per_call("for _ in trips: pass", turns)
    opening = per_call("new_turn(mover)", turns)
    in_turns = (per_call(f"for _ in trips: {round_trip}\nnew_turn(mover)", turns) - loop - opening) / TURN_ROUND_TRIPS
    move = in_turns / 2 - reset
    for label, cost in (("can_move(EAST) (passes)", can_move), ("move(EAST) (passes)", move),
                        ("move(EAST), one endless turn", endless)):
        print(f"{label:<34}{cost * 1e9:7.1f} ns  {cost / empty_one:4.2f}x empty(1 arg)"
              f"  {cost / empty_none:4.2f}x empty")


if __name__ == "__main__":
    main()
