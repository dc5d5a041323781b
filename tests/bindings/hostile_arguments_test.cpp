// Every Controller method, called by units of each kind with
// hostile arguments in every parameter (by position and by keyword): only
// TypeError, ValueError, OverflowError, GameError, SystemExit, the error the
// hostile object raised itself, or the AttributeError of an enum argument
// without `value` may come out, and the game's tiles, entity table and unit
// order stay in step.

#include <set>

#include "action_snippets.h"
#include "bindings/controller/method_table.h"
#include "game/invariants.h"
#include "scenes.h"

namespace orlix::testing::py {
namespace {

constexpr const char* kHostileCalls = R"py(
GameError = orlix.GameError
Controller = type(bot_a)


class HostileError(Exception):
    pass


class RaisingAttributes:
    def __getattr__(self, name):
        raise HostileError(name)


class RaisingIndex:
    def __index__(self):
        raise HostileError('__index__')


class RaisingValue:
    @property
    def value(self):
        raise HostileError('value')


class RaisingXY:
    @property
    def x(self):
        raise HostileError('x')

    @property
    def y(self):
        raise HostileError('y')


class HugeXY:
    x = 2**40
    y = 10**30


class NanXY:
    x = float('nan')
    y = 0


class SubPosition(orlix.Position):
    pass


class SubPositionRaisingX(orlix.Position):
    @property
    def x(self):
        raise HostileError('x')


class LyingStr(str):
    def __eq__(self, other):
        raise HostileError('__eq__')

    __hash__ = str.__hash__

    def __str__(self):
        raise HostileError('__str__')


class ValueIsLyingStr:
    value = LyingStr('north')


class ValueIsInt:
    value = 3


HOSTILE = [
    None, True, False, 0, -1, 2**31, -2**31 - 1, 2**32, 2**64, 10**100, float('nan'), float('inf'), 1.5,
    'x', b'xy', [], [3, 4], (), (1,), (1, 2, 3), (True, False), (2**31, 0), (float('nan'), 0), ('a', 'b'),
    {}, object(), RaisingAttributes(), RaisingIndex(), (RaisingIndex(), 1), RaisingValue(), RaisingXY(),
    HugeXY(), NanXY(), SubPosition(4, 5), SubPosition(-1, 2**31 - 1), SubPositionRaisingX(1, 2),
    ValueIsLyingStr(), ValueIsInt(), orlix.Direction.CENTRE, orlix.EntityType.CORE, orlix.Team.A,
    LyingStr("m" * int("600")), 'lone \ud800 surrogate',
]
ALLOWED = (TypeError, ValueError, OverflowError, GameError, SystemExit, HostileError)
VALID = {
    'id': 3, 'pos': (5, 5), 'position': (5, 5), 'target': (5, 4), 'bot_pos': (6, 5), 'building_pos': (5, 5),
    'pos_a': (1, 1), 'pos_b': (2, 2), 'direction': orlix.Direction.EAST, 'turret_type': orlix.EntityType.GUNNER,
    'entity_type': orlix.EntityType.ROAD, 'extra': None, 'dist_sq': 2, 'amount': 0, 'value': 1, 'message': 'bye',
    'r': 1, 'g': 2, 'b': 3,
}


def parameters(method):
    text = method.__text_signature__.strip('()')
    return [p.split('=')[0] for p in text.split(', ') if p != '$self']


# The two that end a unit or a core go last, so that every other method meets
# living units.
LAST = ('self_destruct', 'resign')
names = [n for n, v in vars(Controller).items() if not n.startswith('_') and callable(v)]
names.sort(key=lambda n: LAST.index(n) + 1 if n in LAST else 0)
offenders = []


def attempt(unit, name, args, kwargs):
    try:
        getattr(unit, name)(*args, **kwargs)
    except ALLOWED:
        pass
    except AttributeError as error:
        # An enum argument without `value` fails the attribute read, and that
        # error is passed on as it is.
        if error.name != 'value':
            offenders.append((name, repr(args)[:40], repr(kwargs)[:40], 'AttributeError', str(error)[:80]))
    except BaseException as error:
        offenders.append((name, repr(args)[:40], repr(kwargs)[:40], type(error).__name__, str(error)[:80]))


for name in names:
    params = parameters(getattr(Controller, name))
    for unit in (bot_a, core_a, gunner_a, launcher_b):
        attempt(unit, name, (), {'no_such_parameter': 1})
        if not params:
            for hostile in HOSTILE[:5]:
                attempt(unit, name, (hostile,), {})
        for i, param in enumerate(params):
            for hostile in HOSTILE:
                args = [VALID.get(p) for p in params]
                args[i] = hostile
                attempt(unit, name, tuple(args), {})
                attempt(unit, name, (), dict(zip(params, args)))

probe.write_borrow(bot_b)  # nothing is left borrowed
result = (len(names), offenders[:10])
)py";

// Tiles, entities, the unit order and the harvester list still name each
// other: check_invariants faults with the first broken one.
void expect_consistent(const Game& game) { EXPECT_NO_THROW(check_invariants(game)); }

// The parameter is the Where handed to run_on_scene, so the same script and the same state check
// run once for each value listed at the instantiation.
class HostileArguments : public ::testing::TestWithParam<Where> {};

// Two results are needed here: the script reports which errors came out of the calls, and the C++
// check looks at what those calls did to the game.
TEST_P(HostileArguments, OnlyOrdinaryErrorsAndAConsistentGame) {
  // The script swallows each permitted error, so a method that raised one after changing only half
  // of its state would look fine from Python. The last lambda catches that by checking the Game
  // itself.
  const Outcome outcome = run_on_scene([] { return standard_scene(); }, kHostileCalls, GetParam(),
                                       [](const Game& game) { expect_consistent(game); });
  // Errors from the tried calls are caught inside attempt, so a raised outcome points at the
  // script's own steps, such as reading a signature or the final write_borrow, which is refused if
  // a borrow is still held.
  EXPECT_FALSE(outcome.raised) << describe(outcome);
  // The text is the script's result tuple. The count guards against an empty pass: with 3 methods
  // in the table the script must say "(3, [])", so a method its name filter skipped fails the
  // test. Up to ten offending calls show in the list when it is not empty.
  EXPECT_EQ(outcome.text, "(" + std::to_string(bindings::controller_methods().size()) + ", [])");
}

// The suffix makes the runs readable in a test filter. Anything other than Main is named Sub, so a
// third Where value needs its own name here, because GoogleTest refuses duplicates.
INSTANTIATE_TEST_SUITE_P(EveryMethod, HostileArguments, ::testing::Values(Where::Main, Where::Sub),
                         [](const auto& info) { return std::string(info.param == Where::Main ? "Main" : "Sub"); });

}  // namespace
}  // namespace orlix::testing::py
