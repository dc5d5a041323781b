/*
 * Checks how resource stacks move between buildings in a round: which edges may carry a stack, in
 * which order they are served, and what the receiver does with it. Each test lays out a small map,
 * fills some buildings by hand, runs distribute_resources or play_round, and compares the moves
 * recorded for that turn with the buildings, team totals and last_moved. The round number and
 * last_moved feed the edge priorities, so tests that depend on them set both before the call.
 * Where random fractions matter, a second GameRng with the same seed replays the draws, or a loop
 * over seeds shows that the result does not depend on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "distribute/model_heap.h"
#include "distribute/round_play.h"
#include "distribute/short_names.h"
#include "game/distribute/distribute.h"
#include "game/fault.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using namespace testing;  // the fixture helpers and the short names


// The tables hold their buildings as the variant Entity, while place is called with a concrete
// building type. The visit copies out the active alternative and passes it on, always for team A,
// and returns the new entity's id.
std::uint32_t place_any(Game& game, Pos pos, const Entity& entity) {
  return std::visit([&](auto fields) { return place(game, Team::A, pos, fields); }, entity);
}

// For tests where the draws decide the order of the moves. Only the source is compared, so the
// result is fully determined only if no source appears twice. The vector is taken by value and the
// caller's copy keeps its order.
std::vector<ResourceMove> sorted(std::vector<ResourceMove> moves) {
  std::sort(moves.begin(), moves.end(), [](const ResourceMove& a, const ResourceMove& b) {
    return a.source < b.source;
  });
  return moves;
}

// An edge is exclusive only if it is its source's one output and its sink's one source. Any other
// edge ranks by minus the round it last moved in, or 0 if it never did. So -37 loses to 0, and an
// edge last used in round 36 would beat one used in round 37.
TEST(EdgePriority, ExclusiveLinksOutrankEveryOtherEdge) {
  decltype(Game::last_moved) last_moved;
  const Edge moved{{1, 1}, {2, 1}};
  last_moved[moved] = 37;
  const Edge never{{1, 1}, {1, 2}};
  const struct {
    Edge edge;
    std::int32_t out_degree;
    std::size_t sink_sources;
    std::int32_t expected;
  } cases[] = {
      {moved, 1, 1, kExclusivePriority},  // one-to-one, whatever its history
      {never, 1, 1, kExclusivePriority},
      {moved, 2, 1, -37},
      {moved, 1, 2, -37},
      {never, 3, 1, 0},
      {never, 1, 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edge_priority(c.edge, c.out_degree, c.sink_sources, last_moved), c.expected)
        << c.out_degree << " outputs, " << c.sink_sources << " sources";
  }
}

TEST(Distribution, HarvesterThroughAConveyorIntoACoreEveryFourRounds) {
  Game game = game_with_turn(
      rows_from({"..........", "..........", ".t........", "..........", ".........."}),
      {{4, 2, Team::A}, {8, 2, Team::B}});
  const std::uint32_t harvester = place(game, Team::A, {1, 2}, Harvester{.ore = Ti});
  place(game, Team::A, {2, 2}, Conveyor{.direction = East});  // points at core A's tile (3, 2)
  // next_id holds the last id given out and is raised before use, so the first stack to leave the
  // harvester gets next_id + 1.
  const std::uint32_t first = static_cast<std::uint32_t>(game.next_id) + 1;

  const ResourceMove into_conveyor{{1, 2}, {2, 2}, 0};
  const ResourceMove into_core{{2, 2}, {3, 2}, 0};
  const auto with_id = [](ResourceMove move, std::uint32_t id) {
    move.stack_id = id;
    return move;
  };
  // The harvester sends in rounds 0, 4 and 8, each time with a new id, and its cooldown reads 3
  // after a sending round and 0 just before the next. A stack rests one round in the conveyor, so
  // stacks sent in rounds 0 and 4 earn their 10 titanium in rounds 1 and 5, and the third is still
  // on the conveyor at the end.
  const struct {
    std::vector<ResourceMove> moves;
    std::int32_t cooldown_after;
    std::int32_t titanium_after;
  } rounds[] = {
      {{with_id(into_conveyor, first)}, 3, 500},
      {{with_id(into_core, first)}, 2, 510},
      {{}, 1, 510},
      {{}, 0, 510},
      {{with_id(into_conveyor, first + 1)}, 3, 510},
      {{with_id(into_core, first + 1)}, 2, 520},
      {{}, 1, 520},
      {{}, 0, 520},
      {{with_id(into_conveyor, first + 2)}, 3, 520},
  };
  for (std::size_t r = 0; r < std::size(rounds); ++r) {
    play_round(game);
    EXPECT_EQ(moves_in(game, r), rounds[r].moves) << "round " << r;
    EXPECT_EQ(entity_as<Harvester>(game, harvester).cooldown, rounds[r].cooldown_after) << "round " << r;
    EXPECT_EQ(game.team_resources(Team::A).titanium, rounds[r].titanium_after) << "round " << r;
    // The team starts with 500 titanium; the collected count leaves that out and covers deliveries
    // only.
    EXPECT_EQ(game.team_resources(Team::A).titanium_collected, rounds[r].titanium_after - 500);
  }
  EXPECT_EQ(game.team_resources(Team::B), TeamResources{.titanium = 500});
  EXPECT_EQ(game.next_id, static_cast<std::int32_t>(first + 2));  // an id only per real move
  // Rounds count from 0, so the third send is stamped 8 and the second delivery 5.
  EXPECT_EQ(game.last_moved.at(Edge{{1, 2}, {2, 2}}), 8);
  EXPECT_EQ(game.last_moved.at(Edge{{2, 2}, {3, 2}}), 5);
  EXPECT_EQ(game.last_moved.size(), 2u);
}

TEST(Distribution, AFullLineAdvancesEveryStackInOneRoundHeadFirst) {
  Game game = game_with_turn(open_rows(12, 5), {{7, 2, Team::A}, {10, 2, Team::B}});
  std::vector<std::uint32_t> line;
  for (std::int32_t x = 1; x <= 5; ++x) {
    line.push_back(place(game, Team::A, {x, 2}, Conveyor{.stack = stack(100 + x, Ti), .direction = East}));
  }
  game.round = 6;
  distribute_resources(game);

  // The head at (5, 2) has to empty into the core before (4, 2) has somewhere to send, and so on
  // back down the line. Any other order would leave some stacks where they were.
  const std::vector<ResourceMove> head_first{
      {{5, 2}, {6, 2}, 105}, {{4, 2}, {5, 2}, 104}, {{3, 2}, {4, 2}, 103},
      {{2, 2}, {3, 2}, 102}, {{1, 2}, {2, 2}, 101}};
  EXPECT_EQ(moves_in(game, 0), head_first);
  EXPECT_FALSE(entity_as<Conveyor>(game, line[0]).stack);
  for (std::size_t i = 1; i < line.size(); ++i) {
    // line[i] stands at x = i + 1 and started with stack 101 + i; it now holds the one from behind
    // it, 100 + i. The conveyor at x = 1 has no feeder and ends up empty.
    EXPECT_EQ(entity_as<Conveyor>(game, line[i]).stack, stack(100 + static_cast<std::uint32_t>(i), Ti));
  }
  EXPECT_EQ(game.team_resources(Team::A).titanium, 510);
  for (const ResourceMove& move : head_first) EXPECT_EQ(game.last_moved.at(Edge{move.source, move.sink}), 6);

  // One fraction per queued edge: the head's first edge and four refills; the
  // full conveyors behind the head were never queued.
  GameRng draws(1);
  for (int i = 0; i < 5; ++i) draws.next_fraction();
  // Equal next words show that the round took as many draws as the replay, no more and no fewer.
  // An extra draw anywhere would shift all later random choices of the game.
  EXPECT_EQ(game.rng.next_u32(), draws.next_u32());
}

// A conveyor takes from behind and from its sides but not from the tile it points at; a splitter
// takes only from behind. A bridge delivers to its target whatever side or distance it comes from.
TEST(Distribution, ConveyorsAndSplittersTakeOnlyFromAllowedSidesUnlessFromABridge) {
  const struct {
    const char* name;
    Entity receiver;  // at (2, 2)
    Pos feeder_pos;
    Entity feeder;
    bool moves;
  } cases[] = {
      {"conveyor refuses the tile it points at", Conveyor{.direction = East}, {3, 2},
       Conveyor{.stack = stack(90, Ti), .direction = West}, false},
      {"conveyor takes a bridge at the tile it points at", Conveyor{.direction = East}, {3, 2},
       Bridge{.target = {2, 2}, .stack = stack(90, Ti)}, true},
      {"conveyor takes a distant bridge", Conveyor{.direction = East}, {5, 0},
       Bridge{.target = {2, 2}, .stack = stack(90, Ti)}, true},
      {"conveyor takes from its side", Conveyor{.direction = East}, {2, 1},
       Conveyor{.stack = stack(90, Ti), .direction = South}, true},
      {"splitter refuses its side", Splitter{.direction = East}, {2, 1},
       Conveyor{.stack = stack(90, Ti), .direction = South}, false},
      {"splitter takes a bridge at its side", Splitter{.direction = East}, {2, 1},
       Bridge{.target = {2, 2}, .stack = stack(90, Ti)}, true},
      {"splitter takes from behind", Splitter{.direction = East}, {1, 2},
       Conveyor{.stack = stack(90, Ti), .direction = East}, true},
  };
  for (const auto& c : cases) {
    // With no cores and nothing else on the map, the feeder's stack can only reach the receiver or
    // stay put, so exactly one of the two slots is full afterwards.
    Game game = game_with_turn(open_rows(6, 5), {});
    const std::uint32_t receiver = place_any(game, {2, 2}, c.receiver);
    const std::uint32_t feeder = place_any(game, c.feeder_pos, c.feeder);
    distribute_resources(game);
    EXPECT_EQ(stack_slot(*game.get_entity(receiver))->has_value(), c.moves) << c.name;
    EXPECT_EQ(stack_slot(*game.get_entity(feeder))->has_value(), !c.moves) << c.name;
    // One move also means that an arriving stack rests for the round. In the second case the
    // conveyor points at the bridge that has just emptied, yet does not pass the stack back to it.
    EXPECT_EQ(moves_in(game, 0).size(), c.moves ? 1u : 0u) << c.name;
  }
}

TEST(Distribution, FoundryRefinesFromTwoSourcesInOneRoundAndSendsTheNext) {
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {  // either input may arrive first
    Game game = game_with_turn(open_rows(8, 5), {}, seed);
    const std::uint32_t foundry = place(game, Team::A, {3, 2}, Foundry{});
    // Both edges share the foundry as sink and have never moved, so they tie at priority 0 and the
    // drawn fractions choose which input is first. The output's id is therefore 50 for some seeds
    // and 60 for others, and the checks read it from the first recorded move.
    place(game, Team::A, {2, 2}, Conveyor{.stack = stack(50, Ti), .direction = East});
    place(game, Team::A, {3, 1}, Conveyor{.stack = stack(60, Raw), .direction = South});
    const std::uint32_t out = place(game, Team::A, {4, 2}, Conveyor{.direction = East});

    play_round(game);
    const std::vector<ResourceMove> refined = moves_in(game, 0);
    ASSERT_EQ(refined.size(), 2u) << "seed " << seed;
    EXPECT_EQ(refined[0].sink, (Pos{3, 2}));
    EXPECT_EQ(refined[1].sink, (Pos{3, 2}));
    EXPECT_EQ(entity_as<Foundry>(game, foundry).stack, stack(refined[0].stack_id, Refined))
        << "the first input's id stays";
    EXPECT_FALSE(entity_as<Conveyor>(game, out).stack) << "nothing leaves in the same round";

    // Of the three conveyors around the foundry only the one at (4, 2) can take the refined stack.
    // The two inputs are empty by now, but both point at the foundry and so refuse it.
    play_round(game);
    EXPECT_EQ(moves_in(game, 1), (std::vector<ResourceMove>{{{3, 2}, {4, 2}, refined[0].stack_id}}));
    EXPECT_EQ(entity_as<Conveyor>(game, out).stack, stack(refined[0].stack_id, Refined));
    EXPECT_FALSE(entity_as<Foundry>(game, foundry).stack);
  }
}

TEST(Distribution, TurretsLoadAndRawAxioniteIsUsedUp) {
  // The turret at (3, 2) faces north. The edge from (2, 2) never moved and the
  // one from (3, 3) moved last round, so (2, 2) is offered first.
  const struct {
    const char* name;
    Entity turret;
    ResourceType first;
    ResourceType second;
    // A stack that is used up still counts as a move but loads no ammo, so the turret stays open
    // for the second edge and two moves are recorded. Once a stack has loaded, the second one is
    // refused and stays on its conveyor, which leaves one move.
    std::size_t moves;
    TurretAmmo ammo;
  } cases[] = {
      {"gunner: raw used up, then titanium loads", Gunner{.direction = North}, Raw, Ti, 2, {10, Ti}},
      {"gunner: loaded titanium refuses raw", Gunner{.direction = North}, Ti, Raw, 1, {10, Ti}},
      {"sentinel: refined loads", Sentinel{.direction = North}, Refined, Raw, 1, {10, Refined}},
      {"breach: titanium used up, then refined loads", Breach{.direction = North}, Ti, Refined, 2, {10, Refined}},
      {"breach: raw and titanium both used up", Breach{.direction = North}, Raw, Ti, 2, {0, std::nullopt}},
  };
  for (const auto& c : cases) {
    Game game = game_with_turn(open_rows(6, 5), {});
    const std::uint32_t turret = place_any(game, {3, 2}, c.turret);
    place(game, Team::A, {2, 2}, Conveyor{.stack = stack(31, c.first), .direction = East});
    place(game, Team::A, {3, 3}, Conveyor{.stack = stack(32, c.second), .direction = North});
    game.round = 10;
    // The sink has two sources, so neither edge is exclusive: this one ranks at -9 and the edge
    // from (2, 2), which never moved, at 0. Without this entry both would be 0 and the draws would
    // decide which stack is offered first.
    game.last_moved[Edge{{3, 3}, {3, 2}}] = 9;
    distribute_resources(game);

    const std::vector<ResourceMove> moves = moves_in(game, 0);
    ASSERT_EQ(moves.size(), c.moves) << c.name;
    EXPECT_EQ(moves[0], (ResourceMove{{2, 2}, {3, 2}, 31})) << c.name;
    const TurretAmmo& ammo = *turret_ammo(*game.get_entity(turret));
    EXPECT_EQ(ammo.ammo_amount, c.ammo.ammo_amount) << c.name;
    EXPECT_EQ(ammo.ammo_type, c.ammo.ammo_type) << c.name;
  }
}

TEST(Distribution, ASinkTakesFromTheSourceThatWaitedLongest) {
  // Three full conveyors point into the empty conveyor at (3, 2), which
  // points at open ground. Each case makes another edge the oldest.
  const Pos sink{3, 2};
  const Pos west{2, 2}, north{3, 1}, south{3, 3};
  // The lowest round wins, since priorities are the negated rounds: 5, 3, 7 become -5, -3, -7 and
  // north goes first. The other two cases have a runner-up only one round younger, so the fraction
  // added to a priority must not be able to make up a whole round.
  const struct {
    std::int32_t west_round, north_round, south_round;
    Pos winner;
  } cases[] = {
      {5, 3, 7, north},
      {2, 3, 7, west},
      {5, 6, 4, south},
  };
  for (const auto& c : cases) {
    Game game = game_with_turn(open_rows(6, 5), {});
    const std::uint32_t into = place(game, Team::A, sink, Conveyor{.direction = East});
    place(game, Team::A, west, Conveyor{.stack = stack(41, Ti), .direction = East});
    place(game, Team::A, north, Conveyor{.stack = stack(42, Ti), .direction = South});
    place(game, Team::A, south, Conveyor{.stack = stack(43, Ti), .direction = North});
    game.round = 8;
    game.last_moved[Edge{west, sink}] = c.west_round;
    game.last_moved[Edge{north, sink}] = c.north_round;
    game.last_moved[Edge{south, sink}] = c.south_round;
    distribute_resources(game);

    const std::vector<ResourceMove> moves = moves_in(game, 0);
    // The first stack fills the sink, and as it points at open ground it cannot empty again, so
    // the two other conveyors keep their stacks.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].source, c.winner);
    EXPECT_EQ(entity_as<Conveyor>(game, into).stack->id, moves[0].stack_id);
    EXPECT_EQ(game.last_moved.at(Edge{c.winner, sink}), 8);
  }
}

TEST(Distribution, ExclusiveEdgesGoBeforeAllOthersWhateverTheDraws) {
  // Core A covers (1..3, 1..3), core B (6..8, 1..3). Two conveyors share the
  // corner tile (1, 1); two others each own a tile of core B alone. The shared
  // sink comes first in sink order, so its edges are queued first.
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    Game game = game_with_turn(open_rows(10, 5), {{2, 2, Team::A}, {7, 2, Team::B}}, seed);
    place(game, Team::A, {0, 1}, Conveyor{.stack = stack(11, Ti), .direction = East});
    place(game, Team::A, {1, 0}, Conveyor{.stack = stack(12, Ti), .direction = South});
    place(game, Team::A, {6, 0}, Conveyor{.stack = stack(13, Ti), .direction = South});
    // Sources are counted for each core tile, not for the whole core. This conveyor feeds (8, 2)
    // and the one above feeds (6, 1), so both edges are exclusive although they end in the same
    // core, while the two edges into (1, 1) share a tile and rank at 0.
    place(game, Team::A, {9, 2}, Conveyor{.stack = stack(14, Ti), .direction = West});
    distribute_resources(game);

    const std::vector<ResourceMove> moves = moves_in(game, 0);
    ASSERT_EQ(moves.size(), 4u);
    // The two exclusive edges have equal priority and the draws settle their order, so only the
    // set of the first two sources is compared.
    std::vector<Pos> exclusive_first{moves[0].source, moves[1].source};
    std::sort(exclusive_first.begin(), exclusive_first.end());
    EXPECT_EQ(exclusive_first, (std::vector<Pos>{{6, 0}, {9, 2}})) << "seed " << seed;
    EXPECT_EQ(game.team_resources(Team::A).titanium, 520);
    EXPECT_EQ(game.team_resources(Team::B).titanium, 520);
  }
}

TEST(Distribution, TiedKeysOfExclusiveEdgesComeOutInTheHeapsOrder) {
  // 160 exclusive harvester-to-conveyor links. With this seed two of their
  // keys round to the same double near 2147483647 (found by a search over
  // seeds; the tie is asserted below, so the test cannot pass without one).
  constexpr std::uint64_t kSeed = 598;
  constexpr std::int32_t kWidth = 64, kLinkRows = 5;
  // Each link takes two rows, harvester above conveyor, with an empty row below it, and only even
  // columns are used. No harvester touches a second conveyor that way; a closer layout would add
  // outputs or sources and the links would stop being exclusive.
  std::vector<EnvironmentRow> rows = open_rows(kWidth, 3 * kLinkRows - 1);
  for (std::int32_t r = 0; r < kLinkRows; ++r) {
    for (std::int32_t x = 0; x < kWidth; x += 2) rows[static_cast<std::size_t>(3 * r)][static_cast<std::size_t>(x)] = Environment::OreTitanium;
  }
  Game game = game_with_turn(rows, {}, kSeed);
  std::vector<Pos> sinks;  // in the order of their draws: x, then y
  for (std::int32_t x = 0; x < kWidth; x += 2) {
    for (std::int32_t r = 0; r < kLinkRows; ++r) {
      place(game, Team::A, {x, 3 * r}, Harvester{.ore = Ti});
      place(game, Team::A, {x, 3 * r + 1}, Conveyor{.direction = South});
      sinks.push_back({x, 3 * r + 1});
    }
  }

  GameRng draws(kSeed);
  ModelHeap heap;
  std::set<double> keys;
  bool tie = false;
  for (std::uint32_t i = 0; i < sinks.size(); ++i) {
    // Doubles of this size are 2^-22 apart, so adding the fraction to INT32_MAX keeps only about
    // 22 of its bits. Two different draws can then give the same key.
    const double key = static_cast<double>(INT32_MAX) + draws.next_fraction();
    tie |= !keys.insert(key).second;
    // Among equal keys the pop order depends on the order of the pushes, so the model must push in
    // the same sink order in which the edges are queued.
    heap.push(key, i);
  }
  ASSERT_TRUE(tie);
  std::vector<ResourceMove> expected;
  // Read before the round runs, because the round raises next_id. Ids are given out as edges are
  // served, so they follow the pop order and not the order of the sinks.
  std::uint32_t stack = static_cast<std::uint32_t>(game.next_id);
  while (!heap.empty()) {
    const Pos sink = sinks[heap.pop()];
    expected.push_back({{sink.x, sink.y - 1}, sink, ++stack});
  }

  distribute_resources(game);
  EXPECT_EQ(moves_in(game, 0), expected);
}

TEST(Distribution, ASplitterAlternatesBetweenTwoFreeOutputs) {
  // The splitter at (2, 2) faces east: its east output is core A's tile (3, 2),
  // its south output core B's tile (2, 3), its north output open ground.
  Game game = game_with_turn(open_rows(8, 7), {{4, 2, Team::A}, {1, 4, Team::B}});
  const std::uint32_t splitter = place(game, Team::A, {2, 2}, Splitter{.direction = East});
  game.round = 1;  // an edge that moved in round 0 ranks as one that never moved
  std::optional<Pos> previous;
  for (std::uint32_t r = 0; r < 8; ++r) {
    // Nothing feeds the splitter, so it is refilled by hand each round.
    entity_as<Splitter>(game, splitter).stack = stack(500 + r, Ti);
    const std::size_t turn = game.recorder.turns().size() - 1;
    play_round(game);
    const std::vector<ResourceMove> moves = moves_in(game, turn);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_TRUE(moves[0].sink == (Pos{3, 2}) || moves[0].sink == (Pos{2, 3}));
    if (previous) {
      // With both edges at 0 the first pick is up to the draws. After that the output just used
      // has the later round and so the lower priority: if east moved in round 1 it ranks at -1 and
      // south at 0, then south at -2 and east at -1. play_round has already advanced the round,
      // hence the - 1 in the message.
      EXPECT_NE(moves[0].sink, *previous) << "round " << game.round - 1;
    }
    previous = moves[0].sink;
  }
  // Eight stacks of 10, shared evenly: four for each core.
  EXPECT_EQ(game.team_resources(Team::A).titanium_collected, 40);
  EXPECT_EQ(game.team_resources(Team::B).titanium_collected, 40);
}

TEST(Distribution, ARoundWithoutMovesRecordsNothingUntilATargetAppears) {
  Game game = game_with_turn(open_rows(10, 7), {});
  place(game, Team::A, {0, 1}, Conveyor{.stack = stack(70, Ti), .direction = West});   // off the map
  place(game, Team::A, {2, 2}, Conveyor{.stack = stack(71, Ti), .direction = East});   // open ground
  place(game, Team::A, {5, 2}, Conveyor{.stack = stack(72, Ti), .direction = North});  // a road
  place(game, Team::A, {5, 1}, Road{});
  place(game, Team::A, {7, 3}, Bridge{.target = {7, 5}, .stack = stack(73, Ti)});       // open ground
  place(game, Team::A, {8, 0}, Bridge{.target = {-1, 0}, .stack = stack(74, Ti)});      // off the map
  const std::uint32_t harvester = place(game, Team::A, {1, 5}, Harvester{.ore = Ti});  // only a road next to it
  place(game, Team::A, {1, 4}, Road{});
  // An entry for an edge that no building here uses. It shows that a round leaves old entries
  // alone.
  game.last_moved[Edge{{9, 9}, {9, 8}}] = 3;
  const auto last_moved_before = game.last_moved;
  const std::int32_t next_id_before = game.next_id;
  game.round = 4;

  distribute_resources(game);
  EXPECT_TRUE(testing::current_events(game).empty());
  EXPECT_EQ(game.last_moved, last_moved_before);
  EXPECT_EQ(game.next_id, next_id_before);
  // The cooldown starts only when a stack leaves, so a harvester without an output stays ready.
  EXPECT_EQ(entity_as<Harvester>(game, harvester).cooldown, 0);

  place(game, Team::A, {3, 2}, Conveyor{.direction = East});
  place(game, Team::A, {7, 5}, Conveyor{.direction = South});
  // Starts turn 1, so that moves_in(game, 1) holds the second call's moves only.
  game.recorder.new_turn();
  distribute_resources(game);
  EXPECT_EQ(sorted(moves_in(game, 1)),
            (std::vector<ResourceMove>{{{2, 2}, {3, 2}, 71}, {{7, 3}, {7, 5}, 73}}));
  // The old entry plus one for each of the two moves; the edges that stayed blocked add none.
  EXPECT_EQ(game.last_moved.size(), 3u);
}

TEST(Distribution, CoresCreditTheirOwnTeamAndRawAxioniteEarnsNothing) {
  // Team A's conveyors feed the top row of team B's core (5..7, 1..3).
  Game game = game_with_turn(open_rows(10, 5), {{2, 2, Team::A}, {6, 2, Team::B}});
  place(game, Team::A, {5, 0}, Conveyor{.stack = stack(81, Ti), .direction = South});
  place(game, Team::A, {6, 0}, Conveyor{.stack = stack(82, Refined), .direction = South});
  place(game, Team::A, {7, 0}, Conveyor{.stack = stack(83, Raw), .direction = South});
  distribute_resources(game);

  EXPECT_EQ(sorted(moves_in(game, 0)),
            (std::vector<ResourceMove>{{{5, 0}, {5, 1}, 81}, {{6, 0}, {6, 1}, 82}, {{7, 0}, {7, 1}, 83}}));
  // The owner of the core is paid, not the owner of the conveyors. The refined stack counts as
  // axionite, and the raw one is taken in and recorded as a move but changes no total.
  EXPECT_EQ(game.team_resources(Team::B),
            (TeamResources{.titanium = 510, .axionite = 10, .titanium_collected = 10, .axionite_collected = 10}));
  EXPECT_EQ(game.team_resources(Team::A), TeamResources{.titanium = 500});
  EXPECT_TRUE(entity_as<Core>(game, 2).pending.empty());
}

TEST(Distribution, ATileNamingAMissingEntityFaults) {
  Game game = game_with_turn(open_rows(6, 5), {});
  place(game, Team::A, {1, 1}, Conveyor{.stack = stack(5, Ti), .direction = East});
  // This is the tile the full conveyor points at, so the round has to look up the entity behind
  // the id and finds none. The id is part of the expected message.
  game.tile_at(2, 1).building = 999;
  try {
    distribute_resources(game);
    FAIL() << "no fault";
  } catch (const InternalFault& error) {
    EXPECT_STREQ(error.what(), "tile building id missing entity 999");
  }
}

}  // namespace
}  // namespace orlix
