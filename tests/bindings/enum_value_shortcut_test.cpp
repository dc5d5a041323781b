// The `value` of the package's own Direction and EntityType members, read
// past the stock property: each case gives what the attribute read gives,
// also after a bot has changed the class, the property, its getter or the
// member itself, and the shortcut's hit count shows where it was taken.

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// Every case builds its scene afresh, so game state cannot leak from one to the next. Changes to
// Python classes can, which is why the snippets below put them back.
Scene plain() { return standard_scene(); }

// measure(call) gives (what the call returned or the error it raised as
// "Class: text", how many values the shortcut gave meanwhile).
const std::string kMeasure =
    "import enum, sys, types\n"
    "D, E = orlix.Direction, orlix.EntityType\n"
    "def measure(call):\n"
    "    hits = probe.enum_value_hits()\n"
    "    try:\n"
    "        outcome = call()\n"
    "    except Exception as error:\n"
    "        outcome = f'{type(error).__name__}: {error}'\n"
    "    return outcome, probe.enum_value_hits() - hits\n";

// The body runs after the helper code and may use D, E and measure. It has to leave its answer in
// `result`.
std::string measured(const std::string& body) { return kMeasure + body; }

// Measures `call` before `change`, while it holds and after `restore` has put
// everything back (the main interpreter lives on between cases).
std::string around(const std::string& call, const std::string& change, const std::string& restore) {
  // The restore code goes into a finally block, so its lines need an indent there. Callers can
  // then write it as plain top-level Python, over several lines if needed.
  std::string indented;
  // The loop header has no step because the body moves `start` on. An empty restore would leave
  // the finally block without a statement, which Python rejects, so callers pass at least one
  // line.
  for (std::size_t start = 0; start < restore.size();) {
    // The last line usually has no newline, and find then gives npos, which the next two
    // statements treat apart.
    const std::size_t end = restore.find('\n', start);
    // The + 1 keeps the newline with its line. For "ab\ncd" the first pass takes 3 characters from
    // 0, "ab" and its newline, and the second takes the rest, "cd".
    indented += "    " + restore.substr(start, end == std::string::npos ? end : end - start + 1);
    // After the last line `start` is set to the size, which ends the loop. In the example it goes
    // 0, 3, 5. A trailing newline ends the loop as well, because end + 1 is then the size.
    start = end == std::string::npos ? restore.size() : end + 1;
  }
  // The change stands at top level, unindented, so it may hold a whole class body. The restore
  // sits in finally so that it runs even if the changed call fails in a way measure does not
  // catch. `after` is measured once everything is back, and the result holds three pairs of
  // outcome and hits.
  return kMeasure + "before = measure(lambda: " + call + ")\n" + change +
         "\ntry:\n    changed = measure(lambda: " + call + ")\nfinally:\n" + indented +
         "\nafter = measure(lambda: " + call + ")\nresult = (before, changed, after)";
}

std::string east(const std::string& change, const std::string& restore) {
  // The unchanged call gives (2, 1): direction 2 for east, with one hit. The changes swap in other
  // directions (north 0, northeast 1, south 4, west 6, northwest 7), so the middle number tells
  // whether the change was seen and its hit count which way the value was read.
  return around("probe.direction(D.EAST)", change, restore);
}

// A hit means that a value was read by the shortcut, not that it was accepted:
// EveryEntityTypeAsTurret counts 15 hits although just four kinds are turrets. In
// ControllerMethods one hit is due per enum argument, so can_build with a type and a direction
// gives 2, and with a type alone 1. The look-alike calls give the same outcomes with 0 hits, which
// shows that both ways of reading agree.
const std::vector<SnippetCase> kTaken = {
    {"EveryDirection", plain, measured("result = [measure(lambda: probe.direction(d)) for d in D]"),
     value("[(0, 1), (1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 1), (7, 1), (8, 1)]")},
    {"TurretMembers", plain,
     measured("result = [measure(lambda: probe.turret_type(t)) for t in (E.GUNNER, E.SENTINEL, E.BREACH, "
              "E.LAUNCHER)]"),
     value("[(0, 1), (1, 1), (2, 1), (3, 1)]")},
    {"EveryEntityTypeAsTurret", plain,
     measured("outcomes = [measure(lambda: probe.turret_type(t)) for t in E]\n"
              "result = (sum(hits for _, hits in outcomes), sorted({o for o, _ in outcomes if isinstance(o, str)}))"),
     value("(15, ['ValueError: turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, "
           "EntityType.BREACH, or EntityType.LAUNCHER'])")},
    // The Controller's own conversions: a direction, a turret type, and the
    // generic build's entity_type and extra. Each gives what a look-alike
    // with the same `value` (read as an attribute) gives.
    {"ControllerMethods", plain,
     measured("look = lambda member: type('Look', (), {'value': member.value})()\n"
              "calls = [lambda d, t: bot_a.can_move(d(D.EAST)), lambda d, t: bot_a.move(d(D.WEST)),\n"
              "         lambda d, t: bot_a.can_build_conveyor((5, 6), d(D.SOUTH)),\n"
              "         lambda d, t: bot_a.can_build(t(E.CONVEYOR), (5, 6), d(D.SOUTH)),\n"
              "         lambda d, t: bot_a.can_build(t(E.ROAD), (5, 6)),\n"
              "         lambda d, t: len(bot_a.get_attackable_tiles_from((5, 5), d(D.NORTH), t(E.SENTINEL)))]\n"
              "same = lambda member: member\n"
              "result = [(measure(lambda: c(same, same)), measure(lambda: c(look, look))) for c in calls]"),
     value("[((False, 1), (False, 0)), (('GameError: Cannot move', 1), ('GameError: Cannot move', 0)), "
           "((True, 1), (True, 0)), ((True, 2), (True, 0)), "
           "((True, 1), (True, 0)), ((17, 2), (17, 0))]")},
    {"BuildKindRefusedWithItsText", plain,
     measured("result = (measure(lambda: bot_a.can_build(E.CORE, (5, 6))), "
              "measure(lambda: bot_a.build(E.CONVEYOR, (5, 6))))"),
     value("((\"GameError: GameError: can_build: unsupported entity type 'core'\", 1), "
           "('GameError: GameError: build: direction required for conveyor', 1))")},
};
// Refused builds are part of this suite because their messages contain the value that was read,
// 'core' or 'conveyor', so a wrong read would change the text.
ORLIX_SNIPPET_CASES(EnumValueShortcutTaken, kTaken);

// Without a hit the value comes from an ordinary attribute read, so a plain object with value
// 'west' still works and gives 6. DirectionAsTurretType does show 1 hit: D.EAST is one of the
// package's own members, so its value is read by the shortcut and then refused as a turret type.
const std::vector<SnippetCase> kNotTaken = {
    {"LookAlike", plain, measured("result = measure(lambda: probe.direction(type('Look', (), {'value': 'west'})()))"),
     value("(6, 0)")},
    {"LookAlikeOfAnotherEnum", plain,
     measured("class Compass(enum.Enum):\n    EAST = 'east'\nresult = measure(lambda: probe.direction(Compass.EAST))"),
     value("(2, 0)")},
    {"MemberOfAnotherPackageEnum", plain, measured("result = measure(lambda: probe.direction(orlix.Team.A))"),
     value("('ValueError: invalid direction', 0)")},
    {"DirectionAsTurretType", plain, measured("result = measure(lambda: probe.turret_type(D.EAST))"),
     value("('ValueError: turret_type must be one of EntityType.GUNNER, EntityType.SENTINEL, EntityType.BREACH, "
           "or EntityType.LAUNCHER', 1)")},
    // A profiler or tracer sees the property's frames as before.
    {"ProfilerSeesTheFrames", plain,
     measured("seen = []\n"
              "def watch(frame, event, arg):\n"
              "    if event == 'call': seen.append(frame.f_code.co_name)\n"
              "    return None\n"
              "sys.setprofile(watch)\n"
              "try:\n    profiled = measure(lambda: probe.direction(D.EAST))\nfinally:\n    sys.setprofile(None)\n"
              "sys.settrace(watch)\n"
              "try:\n    traced = measure(lambda: probe.direction(D.EAST))\nfinally:\n    sys.settrace(None)\n"
              "result = (profiled, traced, [n for n in seen if n != '<lambda>' and n != 'measure'])"),
     value("((2, 0), (2, 0), ['__get__', 'value', '__get__', 'value'])")},
};
// With a profiler or tracer set, the shortcut stands aside, so the property's two Python calls,
// __get__ and value, appear once for each of the two reads. Both hooks are removed in finally,
// since one left in place would cost later cases their hits.
ORLIX_SNIPPET_CASES(EnumValueShortcutNotTaken, kNotTaken);

// Each change to what the read goes through takes effect; putting it back
// brings the shortcut back.
const std::vector<SnippetCase> kChanges = {
    {"ClassValueReplaced", plain, east("D.value = property(lambda self: 'west')", "del D.value"),
     value("((2, 1), (6, 0), (2, 1))")},
    {"ClassValueReplacedThroughType", plain,
     east("type.__setattr__(D, 'value', enum.property(lambda self: 'north'))", "type.__delattr__(D, 'value')"),
     value("((2, 1), (0, 0), (2, 1))")},
    {"BaseValueReplaced", plain,
     east("saved = vars(enum.Enum)['value']\nenum.Enum.value = property(lambda self: 'south')",
          "enum.Enum.value = saved"),
     value("((2, 1), (4, 0), (2, 1))")},
    {"PropertyGetterReplaced", plain,
     east("p = vars(enum.Enum)['value']\nsaved = p.fget\np.fget = lambda self: 'south'", "p.fget = saved"),
     value("((2, 1), (4, 0), (2, 1))")},
    {"PropertyGetterCodeSwapped", plain,
     east("f = vars(enum.Enum)['value'].fget\nsaved = f.__code__\nf.__code__ = (lambda self: 'west').__code__",
          "f.__code__ = saved"),
     value("((2, 1), (6, 0), (2, 1))")},
    {"PropertyClassGetReplaced", plain,
     east("saved = vars(enum.property)['__get__']\n"
          "enum.property.__get__ = lambda self, instance, owner=None: 'northeast'",
          "enum.property.__get__ = saved"),
     value("((2, 1), (1, 0), (2, 1))")},
    {"PropertyClassGetCodeSwapped", plain,
     east("g = vars(enum.property)['__get__']\nsaved = g.__code__\n"
          "g.__code__ = (lambda self, instance, owner=None: 'northwest').__code__",
          "g.__code__ = saved"),
     value("((2, 1), (7, 0), (2, 1))")},
    // Without __set__ and __delete__ the property no longer outranks the
    // member's own `value`.
    {"PropertyNoLongerADataDescriptor", plain,
     east("saved = [(c, n, vars(c)[n]) for c in (enum.property, types.DynamicClassAttribute) "
          "for n in ('__set__', '__delete__')]\n"
          "for c, n, _ in saved: delattr(c, n)\n"
          "vars(D.EAST)['value'] = 'west'",
          "for c, n, v in saved: setattr(c, n, v)\ndel vars(D.EAST)['value']"),
     value("((2, 1), (6, 0), (2, 1))")},
    {"ClassAttributeValueUnderscore", plain, east("D._value_ = property(lambda self: 'south')", "del D._value_"),
     value("((2, 1), (4, 0), (2, 1))")},
    {"MemberClassSwapped", plain,
     east("class Other(enum.Enum):\n    @property\n    def value(self):\n        return 'west'\n"
          "D.EAST.__class__ = Other",
          "D.EAST.__class__ = D"),
     value("((2, 1), (6, 0), (2, 1))")},
    {"UnrelatedClassChange", plain, east("D.extra = 1", "del D.extra"), value("((2, 1), (2, 1), (2, 1))")},
    // The member's own `_value_` is read on every call.
    {"MemberValueReassigned", plain, east("D.EAST._value_ = 'west'", "D.EAST._value_ = 'east'"),
     value("((2, 1), (6, 1), (2, 1))")},
    {"MemberValueNotAStr", plain, east("D.EAST._value_ = 3", "D.EAST._value_ = 'east'"),
     value("((2, 1), (\"TypeError: argument 'direction': 'int' object cannot be converted to 'PyString'\", 1), "
           "(2, 1))")},
    {"MemberValueMisspelt", plain, east("D.EAST._value_ = 'East'", "D.EAST._value_ = 'east'"),
     value("((2, 1), ('ValueError: invalid direction', 1), (2, 1))")},
    {"MemberValueDeleted", plain, east("del D.EAST._value_", "D.EAST._value_ = 'east'"),
     value("((2, 1), (\"AttributeError: 'Direction' object has no attribute '_value_'\", 0), (2, 1))")},
    {"MemberDictReplaced", plain,
     east("saved = D.EAST.__dict__\nD.EAST.__dict__ = dict(saved, _value_='south')", "D.EAST.__dict__ = saved"),
     value("((2, 1), (4, 1), (2, 1))")},
    {"EntityTypeValueReassigned", plain,
     around("bot_a.can_build(E.ROAD, (5, 6))", "E.ROAD._value_ = 'conveyor'", "E.ROAD._value_ = 'road'"),
     value("((True, 1), ('GameError: GameError: can_build: direction required for conveyor', 1), (True, 1))")},
    {"TurretValueReassigned", plain,
     around("probe.turret_type(E.GUNNER)", "E.GUNNER._value_ = 'launcher'", "E.GUNNER._value_ = 'gunner'"),
     value("((0, 1), (3, 1), (0, 1))")},
};
// The middle pair sorts the changes into two kinds. Those that alter how `value` is looked up, on
// the class, its base, the property or its code, give the new answer with 0 hits. Those that alter
// the member's stored `_value_` keep the hit and still give the new answer, as in (6, 1) for
// 'west'. Deleting `_value_` falls back to the attribute read, so its usual AttributeError comes
// out with 0 hits. UnrelatedClassChange guards the other side: adding D.extra must not cost the
// hit.
ORLIX_SNIPPET_CASES(EnumValueShortcutChanges, kChanges);

}  // namespace
}  // namespace orlix::testing::py
