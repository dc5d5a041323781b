// Position arguments read straight from the tuple items of the package's own
// Position, and the shared result tuples of int pairs: both shortcuts must
// give exactly what the attribute reads and fresh tuples give, also after a
// bot has changed the Position class itself.

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

Scene plain() { return standard_scene(); }

// Runs `change` on orlix.Position, converts Position(3, 4), and puts the
// class back as it was (the main interpreter lives on between cases).
std::string with_changed_position(const std::string& change, const std::string& extra_restore = "") {
  return "P = orlix.Position\nsaved = {k: P.__dict__[k] for k in ('x', 'y')}\n"
         "before = probe.position(P(3, 4))\n" +
         change +
         "\ntry:\n    changed = probe.position(P(3, 4))\nfinally:\n"
         "    P.x, P.y = saved['x'], saved['y']\n" +
         extra_restore +
         "after = probe.position(P(3, 4))\nresult = (before, changed, after)";
}

const std::vector<SnippetCase> kPositionShortcut = {
    {"PackagePosition", plain, "probe.position(orlix.Position(-2**31, 2**31 - 1))",
     value("(-2147483648, 2147483647)")},
    {"FieldReplacedTakesEffect", plain, with_changed_position("P.x = property(lambda self: 99)"),
     value("((3, 4), (99, 4), (3, 4))")},
    {"FieldsSwappedTakeEffect", plain, with_changed_position("P.x, P.y = saved['y'], saved['x']"),
     value("((3, 4), (4, 3), (3, 4))")},
    {"GetattributeTakesEffect", plain,
     with_changed_position("P.__getattribute__ = lambda self, name: 7 if name in ('x', 'y') else tuple.__getattribute__(self, name)",
                           "    del P.__getattribute__\n"),
     value("((3, 4), (7, 7), (3, 4))")},
    // A field that fails now falls back to the tuple form, as for any object.
    {"FieldThatFailsFallsBackToItems", plain,
     with_changed_position("def broken(self):\n    raise KeyError('x')\nP.x = property(broken)"),
     value("((3, 4), (3, 4), (3, 4))")},
    {"FieldOfWrongTypeIsReported", plain, with_changed_position("P.y = property(lambda self: 'four')"),
     raises("TypeError", "argument 'pos': 'str' object cannot be interpreted as an integer")},
    {"SubclassWithItsOwnField", plain,
     "class Q(orlix.Position):\n    x = property(lambda self: 5)\nresult = probe.position(Q(3, 4))", value("(5, 4)")},
    // Made without Position's constructor: the fields decide.
    {"PositionOfThreeItems", plain, "probe.position(tuple.__new__(orlix.Position, (1, 2, 3)))", value("(1, 2)")},
    {"PositionOfNoItems", plain, "probe.position(tuple.__new__(orlix.Position, ()))",
     raises("ValueError", "expected tuple of length 2, but got tuple of length 0")},
    {"PositionWithBadItem", plain, "probe.position(orlix.Position('3', 4))",
     raises("TypeError", "argument 'pos': 'str' object cannot be interpreted as an integer")},
};
ORLIX_SNIPPET_CASES(PositionShortcut, kPositionShortcut);

const std::vector<SnippetCase> kSharedPairs = {
    // Each team's own numbers, asked in turns: a shared tuple is never
    // handed out for another pair.
    {"AlternatingTeams", [] { return standard_scene(1500, 1000); },
     "[(bot_a.get_conveyor_cost(), bot_b.get_conveyor_cost()) for _ in range(3)]",
     value("[((4, 0), (3, 0)), ((4, 0), (3, 0)), ((4, 0), (3, 0))]")},
    {"EveryPriceOfBothTeams", [] { return standard_scene(1999, 1000); },
     "[getattr(u, f'get_{n}_cost')() for u in (bot_a, bot_b) for n in ('conveyor', 'splitter', 'bridge', "
     "'armoured_conveyor', 'harvester', 'road', 'barrier', 'gunner', 'sentinel', 'breach', 'launcher', "
     "'foundry', 'builder_bot')]",
     value("[(5, 0), (11, 0), (39, 0), (9, 9), (39, 0), (1, 0), (5, 0), (19, 0), (59, 0), (29, 19), (39, 0), "
           "(79, 0), (59, 0), (3, 0), (6, 0), (20, 0), (5, 5), (20, 0), (1, 0), (3, 0), (10, 0), (30, 0), "
           "(15, 10), (20, 0), (40, 0), (30, 0)]")},
    {"PairsAreTuplesOfInts", plain, "[type(v) for v in (bot_a.get_global_resources(),) + bot_a.get_road_cost()]",
     value("[<class 'tuple'>, <class 'int'>, <class 'int'>]")},
};
ORLIX_SNIPPET_CASES(SharedPairs, kSharedPairs);

}  // namespace
}  // namespace orlix::testing::py
