// The twenty match-wide queries: ids, map size, round, time, resources, cost
// scale and the thirteen prices.

#include "scenes.h"
#include "snippet_test.h"

namespace orlix::testing::py {
namespace {

// The four amounts differ from each other, so a query that answers for the wrong team, or gives
// axionite before titanium, cannot pass by chance.
Scene with_resources() {
  Scene scene = standard_scene();
  // The whole struct is assigned, so a member left out would fall back to its default instead of
  // keeping the scene's value. That is why cost_scale is written out although these cases do not
  // ask for prices.
  scene.game.team_resources(Team::A) = {.titanium = 120, .axionite = 7, .cost_scale = 1000};
  scene.game.team_resources(Team::B) = {.titanium = 33, .axionite = 4, .cost_scale = 1000};
  return scene;
}

// Rounds count from zero: the untouched scene answers 0, so the second round is 1.
Scene in_second_round() {
  Scene scene = standard_scene();
  // The field is set directly and no turn is played, so everything else stays as the standard
  // scene made it.
  scene.game.round = 1;
  return scene;
}

// Every price getter, in the class's order.
constexpr const char* kAllCosts =
    "tuple(getattr(bot_a, f'get_{name}_cost')() for name in ('conveyor', 'splitter', 'bridge', "
    "'armoured_conveyor', 'harvester', 'road', 'barrier', 'gunner', 'sentinel', 'breach', 'launcher', "
    "'foundry', 'builder_bot'))";

// Prices are base times scale over 1000, rounded down for each resource. At 1500 a conveyor of 3
// gives 4.5 and so 4, and a breach of (15, 10) gives (22, 15); at 1999 a builder bot of 30 gives
// 59.97 and so 59. The percent keeps its fraction: 1999 reads as 199.9. A gone unit still answers
// id, map size, round and time, but whatever depends on its team faults. Where write_borrow
// appears it moves the round on by one, which is how a later read proves both that the borrow was
// free and that the state is live.
const std::vector<SnippetCase> kCases = {
    {"IdsOfUnits", [] { return standard_scene(); }, "(core_a.get_id(), core_b.get_id(), bot_a.get_id())",
     value("(1, 2, 3)")},
    {"MapSize", [] { return standard_scene(); }, "(bot_a.get_map_width(), bot_a.get_map_height())",
     value("(12, 10)")},
    {"RoundInFirstRound", [] { return standard_scene(); }, "bot_a.get_current_round()", value("0")},
    {"RoundInSecondRound", in_second_round, "core_b.get_current_round()", value("1")},
    {"CpuTimeIsAlwaysZero", in_second_round, "(bot_a.get_cpu_time_elapsed(), core_b.get_cpu_time_elapsed())",
     value("(0, 0)")},
    {"ResourcesOfEachTeam", with_resources,
     "(bot_a.get_global_resources(), gunner_a.get_global_resources(), bot_b.get_global_resources())",
     value("((120, 7), (120, 7), (33, 4))")},
    {"BasePricesAtScale1000", [] { return standard_scene(); }, kAllCosts,
     value("((3, 0), (6, 0), (20, 0), (5, 5), (20, 0), (1, 0), (3, 0), (10, 0), (30, 0), (15, 10), (20, 0), "
           "(40, 0), (30, 0))")},
    {"ScalePercentAt1000", [] { return standard_scene(); }, "bot_a.get_scale_percent()", value("100.0")},
    {"PricesAtScale1500", [] { return standard_scene(1500); },
     "(bot_a.get_scale_percent(), bot_a.get_conveyor_cost(), bot_a.get_armoured_conveyor_cost(), "
     "bot_a.get_breach_cost(), bot_a.get_road_cost())",
     value("(150.0, (4, 0), (7, 7), (22, 15), (1, 0))")},
    {"PricesAtScale1999", [] { return standard_scene(1999); },
     "(bot_a.get_scale_percent(), bot_a.get_road_cost(), bot_a.get_builder_bot_cost(), bot_a.get_breach_cost())",
     value("(199.9, (1, 0), (59, 0), (29, 19))")},
    // As after team A built a foundry: only A's prices rise.
    {"EachTeamSeesItsOwnPrices", [] { return standard_scene(1500, 1000); },
     "(bot_a.get_conveyor_cost(), core_a.get_conveyor_cost(), bot_b.get_conveyor_cost(), "
     "launcher_b.get_conveyor_cost())",
     value("((4, 0), (4, 0), (3, 0), (3, 0))")},
    {"AnyUnitAsksAnyPrice", [] { return standard_scene(); },
     "(gunner_a.get_builder_bot_cost(), core_b.get_gunner_cost(), launcher_b.get_foundry_cost())",
     value("((30, 0), (10, 0), (40, 0))")},
    {"GoneUnitStillKnowsItsIdAndTheMap", scene_with_ghost,
     "(ghost.get_id(), ghost.get_map_width(), ghost.get_map_height(), ghost.get_current_round(), "
     "ghost.get_cpu_time_elapsed())",
     value("(7, 12, 10, 0, 0)")},
    {"GoneUnitHasNoPrices", scene_with_ghost, "ghost.get_road_cost()", raises("EngineFault", "unknown unit")},
    {"GoneUnitHasNoResources", scene_with_ghost, "ghost.get_global_resources()",
     raises("EngineFault", "unknown unit")},
    {"GoneUnitHasNoScale", scene_with_ghost, "ghost.get_scale_percent()", raises("EngineFault", "unknown unit")},
    {"FaultLeavesTheStateUsable", scene_with_ghost,
     "try:\n    ghost.get_builder_bot_cost()\nexcept EngineFault as fault:\n    caught = fault.args\n"
     "result = (caught, bot_a.get_builder_bot_cost(), probe.write_borrow(bot_a), bot_a.get_current_round())",
     value("(('unknown unit',), (30, 0), None, 1)")},
    {"PositionalArgumentRefused", [] { return standard_scene(); }, "bot_a.get_id(1)",
     raises("TypeError", "Controller.get_id() takes no arguments (1 given)")},
    {"KeywordArgumentRefused", [] { return standard_scene(); }, "bot_a.get_road_cost(x=1)",
     raises("TypeError", "Controller.get_road_cost() takes no keyword arguments")},
    // A Controller kept from an earlier turn reads the state as it is now.
    {"KeptControllerSeesLaterState", [] { return standard_scene(); },
     "kept = bot_a\nbefore = kept.get_current_round()\nprobe.write_borrow(core_b)\n"
     "result = (before, kept.get_current_round(), bot_a.get_current_round())",
     value("(0, 1, 1)")},
};

// The table is registered under the suite name MatchQueries. Each row brings its own scene
// factory, so a new query case is one more row and no new test body.
ORLIX_SNIPPET_CASES(MatchQueries, kCases);

}  // namespace
}  // namespace orlix::testing::py
