// References given back on every path: each call is repeated many times
// under tracemalloc, and the memory held afterwards must not grow with the
// number of calls (a leaked int or tuple per call would add tens of bytes).
// The first 5000 traced calls are not counted: caches that the interpreter
// fills once (a dict growing, a freelist) land there and are no leak.

#include <gtest/gtest.h>

#include "scenes.h"

namespace orlix::testing::py {
namespace {

struct LeakCase {
  std::string name;
  std::string call;  // one expression; it may raise

  friend void PrintTo(const LeakCase& c, std::ostream* out) { *out << c.call; }
};

class NoReferenceLeaks : public ::testing::TestWithParam<LeakCase> {};

constexpr const char* kMeasure =
    "import tracemalloc\n"
    "def once():\n"
    "    try:\n"
    "        CALL\n"
    "    except BaseException:\n"
    "        pass\n"
    "for _ in range(200):\n"
    "    once()\n"
    "tracemalloc.start()\n"
    "for _ in range(5000):\n"
    "    once()\n"
    "before = tracemalloc.get_traced_memory()[0]\n"
    "for _ in range(5000):\n"
    "    once()\n"
    "grown = tracemalloc.get_traced_memory()[0] - before\n"
    "tracemalloc.stop()\n"
    "result = grown";

TEST_P(NoReferenceLeaks, MemoryDoesNotGrowWithCalls) {
#if defined(__SANITIZE_ADDRESS__)
  // tracemalloc leaves blocks of its own behind when it stops, and under the
  // sanitizer's debug allocator hooks they are reported as leaks.
  GTEST_SKIP() << "reference leaks are measured in the plain build";
#endif
  ensure_python();
  std::string snippet = kMeasure;
  snippet.replace(snippet.find("CALL"), 4, GetParam().call);
  const Scene scene = scene_with_ghost();
  const GameHandle game(scene_with_ghost().game);
  PyRef globals = snippet_globals(scene, game);
  const Outcome outcome = run_snippet(snippet, globals.get());
  PyDict_Clear(globals.get());
  ASSERT_FALSE(outcome.raised) << describe(outcome);
  EXPECT_LT(std::stol(outcome.text), 4096) << "bytes still held after 5000 calls of " << GetParam().call;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, NoReferenceLeaks,
    ::testing::Values(
        LeakCase{"Id", "bot_a.get_id()"}, LeakCase{"MapSize", "bot_a.get_map_width() + bot_a.get_map_height()"},
        LeakCase{"Round", "bot_a.get_current_round()"}, LeakCase{"CpuTime", "bot_a.get_cpu_time_elapsed()"},
        LeakCase{"Resources", "bot_a.get_global_resources()"}, LeakCase{"Scale", "bot_a.get_scale_percent()"},
        LeakCase{"Price", "core_b.get_armoured_conveyor_cost()"},
        LeakCase{"UnknownUnitFault", "ghost.get_road_cost()"},
        LeakCase{"InterpreterArgumentError", "bot_a.get_id(1)"},
        LeakCase{"Position", "probe.position(orlix.Position(3, 4))"},
        LeakCase{"PositionTuple", "probe.position((3, 4))"},
        LeakCase{"PositionRenamedTypeError", "probe.position([3, 4])"},
        LeakCase{"PositionValueError", "probe.position((3, 4, 5))"},
        LeakCase{"Direction", "probe.direction(orlix.Direction.EAST)"},
        LeakCase{"DirectionInvalid", "probe.direction(orlix.Team.A)"},
        LeakCase{"MatcherMissing", "probe.matcher('draw_indicator_line')()"},
        LeakCase{"MatcherKeywords", "probe.matcher('build')(1, position=2, extra=3)"},
        LeakCase{"MatcherUnexpected", "probe.matcher('move')(dir=1)"},
        LeakCase{"GameError", "probe.game_error('Cannot build road')"},
        LeakCase{"WrappedError", "probe.to_game_error(AttributeError('x'))"},
        LeakCase{"NewPositions", "probe.positions(4)"},
        LeakCase{"PositionQuery", "probe.position_query(bot_a, (3, 4))"},
        LeakCase{"ThreadRefusal", "probe.raise_fault('x')"},
        LeakCase{"ActionCommit", "probe.spend(bot_a, 0)"},
        LeakCase{"ActionRuleFailure", "probe.spend(bot_a, 100000)"},
        LeakCase{"CanTwin", "probe.can_spend(bot_a, 100000)"},
        LeakCase{"QueryRuleFailure", "probe.titanium_above(bot_a, 100000)"},
        LeakCase{"ModuleFunctionDefaults", "probe.run_game('a', 'b', 'c', 'd')"},
        LeakCase{"ModuleFunctionRenamedTypeError", "probe.run_game('a', 'b', 'c', 'd', seed=1.5)"},
        LeakCase{"BuildTest", "bot_a.can_build_conveyor((5, 4), orlix.Direction.NORTH)"},
        LeakCase{"BuildRefused", "ghost.build_bridge((4, 8), (4, 9))"},
        LeakCase{"GenericBuildTest", "bot_a.can_build(orlix.EntityType.BRIDGE, (5, 4), (5, 6))"},
        LeakCase{"GenericExtraRefused", "bot_a.build(orlix.EntityType.ROAD, (5, 4), orlix.Direction.NORTH)"},
        LeakCase{"GenericBuildRefused", "ghost.build(orlix.EntityType.GUNNER, (4, 8), orlix.Direction.EAST)"},
        LeakCase{"GenericNoValue", "bot_a.can_build(object(), (5, 4))"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace orlix::testing::py
