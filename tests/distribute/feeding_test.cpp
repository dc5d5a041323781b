/*
 * Pins down the rules for single buildings that moving a stack relies on: where a building sends,
 * what it offers, who accepts it, and what sending and storing change. A transfer asks
 * offered_resource and can_accept first, then takes an id with stack_id_to_send, stores it with
 * receive_resource and clears the sender with consume_feed. The two questions answer with a value,
 * while storing or consuming on the wrong building raises an InternalFault. Most cases are tables
 * of bare entities without a map; only drawing ids needs a Game.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "distribute/short_names.h"
#include "game/distribute/feeding.h"
#include "game/fault.h"
#include "support/game_fixture.h"

namespace orlix {
namespace {

using namespace testing;  // the fixture helpers and the short names

// Sets the position alone; the other members of EntityCommon keep their defaults, so no case here
// depends on them.
constexpr EntityCommon at(std::int32_t x, std::int32_t y) { return {.x = x, .y = y}; }

// Copies the targets into a vector so that a case can compare their number and order in one step
// with a plain list.
std::vector<Pos> targets_of(const Entity& entity) {
  const OutputTargets targets = output_targets(entity);
  return {targets.begin(), targets.end()};
}

// Gives the fault's message, or "no fault" when the call returns normally, so a missing fault
// shows up as a text mismatch. Any other exception type passes through and fails the test.
std::string fault_text(auto&& call) {
  try {
    call();
  } catch (const InternalFault& error) {
    return error.what();
  }
  return "no fault";
}

// The order is north, east, south, west, with y growing southward, so north of (3, 3) is (3, 2). A
// splitter leaves out the tile behind it: facing east it skips (2, 3). The harvester at (0, 0) and
// the bridge to (7, -1) show that targets off the map are returned too, so the caller has to check
// bounds.
TEST(Feeders, OutputTargetsInTheirFixedOrder) {
  const struct {
    const char* name;
    Entity entity;
    std::vector<Pos> expected;
  } cases[] = {
      {"conveyor east", Conveyor{at(3, 3), {}, Direction::East}, {{4, 3}}},
      {"armoured conveyor south", ArmouredConveyor{at(3, 3), {}, Direction::South}, {{3, 4}}},
      {"splitter east skips west", Splitter{at(3, 3), {}, Direction::East}, {{3, 2}, {4, 3}, {3, 4}}},
      {"splitter north skips south", Splitter{at(3, 3), {}, Direction::North}, {{3, 2}, {4, 3}, {2, 3}}},
      {"bridge", Bridge{at(3, 3), {7, -1}, {}}, {{7, -1}}},
      {"harvester", Harvester{at(0, 0)}, {{0, -1}, {1, 0}, {0, 1}, {-1, 0}}},
      {"foundry", Foundry{at(3, 3)}, {{3, 2}, {4, 3}, {3, 4}, {2, 3}}},
      {"road", Road{at(3, 3)}, {}},
      {"core", Core{at(3, 3)}, {}},
      {"gunner", Gunner{at(3, 3), {}, {}, Direction::East}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(targets_of(c.entity), c.expected) << c.name;
}

// Holding something is not the same as offering it. A foundry offers its stack once it is refined
// and not while it waits for the second input, a harvester offers its ore at cooldown 0 and not at
// 1, and a gunner's ammunition is never handed on.
TEST(Feeders, WhatIsOfferedAndWhen) {
  const struct {
    const char* name;
    Entity entity;
    std::optional<ResourceType> expected;
  } cases[] = {
      {"empty conveyor", Conveyor{}, std::nullopt},
      {"conveyor holding raw", Conveyor{{}, stack(7, Raw)}, Raw},
      {"splitter holding titanium", Splitter{{}, stack(7, Ti)}, Ti},
      {"bridge holding refined", Bridge{{}, {}, stack(7, Refined)}, Refined},
      {"ready harvester", Harvester{{}, 0, Raw}, Raw},
      {"cooling harvester", Harvester{{}, 1, Ti}, std::nullopt},
      {"foundry waiting with titanium", Foundry{{}, stack(7, Ti)}, std::nullopt},
      {"foundry waiting with raw", Foundry{{}, stack(7, Raw)}, std::nullopt},
      {"foundry holding refined", Foundry{{}, stack(7, Refined)}, Refined},
      {"core", Core{}, std::nullopt},
      {"loaded gunner", Gunner{{}, {10, Ti}}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(offered_resource(c.entity), c.expected) << c.name;
}

TEST(Feeders, SendingUsesTheHeldIdOrAFreshOne) {
  Game game = testing::game_with_turn(testing::open_rows(4, 4), {});
  // Read from the game instead of assumed, so the checks hold whatever ids the setup has used.
  const std::int32_t before = game.next_id;

  const Entity conveyor = Conveyor{{}, stack(42, Ti)};
  EXPECT_EQ(stack_id_to_send(game, conveyor), 42u);
  EXPECT_EQ(game.next_id, before);

  // Asking on behalf of a harvester has a side effect: next_id goes up and the new value is
  // returned, so a counter at 10 gives 11 and then 12. Asking twice for one transfer would use up
  // two ids, so the call belongs after the sink is known to accept.
  const Entity harvester = Harvester{};
  EXPECT_EQ(stack_id_to_send(game, harvester), static_cast<std::uint32_t>(before + 1));
  EXPECT_EQ(stack_id_to_send(game, harvester), static_cast<std::uint32_t>(before + 2));
  EXPECT_EQ(game.next_id, before + 2);
}

TEST(Feeders, ConsumeFeedEmptiesOrRestartsTheHarvester) {
  // The foundry holds a refined stack because that is the state in which it offers something.
  Entity carriers[] = {Conveyor{{}, stack(1, Ti)}, Splitter{{}, stack(1, Ti)},
                       ArmouredConveyor{{}, stack(1, Ti)}, Bridge{{}, {}, stack(1, Ti)},
                       Foundry{{}, stack(1, Refined)}};
  for (Entity& carrier : carriers) {
    consume_feed(carrier);
    EXPECT_FALSE(stack_slot(carrier)->has_value()) << carrier.index();
  }
  // A harvester has no stack to empty; its cooldown goes from 0 to 4 instead, which stops it from
  // offering again until the cooldown is back at 0.
  Entity harvester = Harvester{};
  consume_feed(harvester);
  EXPECT_EQ(std::get<Harvester>(harvester).cooldown, 4);

  // Each entity is copied out of the list because list elements are const and consume_feed changes
  // its argument.
  for (Entity other : {Entity{Core{}}, Entity{Road{}}, Entity{Gunner{}}}) {
    EXPECT_EQ(fault_text([&] { consume_feed(other); }), "consume_feed called on non-feeder entity");
  }
}

TEST(Receivers, WhoAcceptsWhatFromWhere) {
  // Every sink stands at (3, 3); "front" is the tile a directed sink points at
  // or faces, "behind" the opposite tile, "side" one of the other two.
  const Pos front{4, 3}, behind{2, 3}, side{3, 2};
  // The names front and behind fit a sink facing east. For the breach facing west they swap:
  // behind, (2, 3), is the tile it faces and is refused, while front is accepted.
  const struct {
    const char* name;
    Entity sink;
    // Acceptance is wider than use: an unloaded gunner or breach takes types that give it no
    // shots, and a core takes raw. A foundry is stricter, taking only the input it still lacks.
    ResourceType resource;
    Pos source;
    // Coming from a bridge lifts the direction rules, so a conveyor takes a stack from its front
    // and a splitter from its side. It does not make room: a full splitter or bridge still
    // refuses.
    bool from_bridge;
    bool expected;
  } cases[] = {
      {"conveyor from behind", Conveyor{at(3, 3), {}, Direction::East}, Ti, behind, false, true},
      {"conveyor from the side", Conveyor{at(3, 3), {}, Direction::East}, Ti, side, false, true},
      {"conveyor from its front", Conveyor{at(3, 3), {}, Direction::East}, Ti, front, false, false},
      {"conveyor from a bridge at its front", Conveyor{at(3, 3), {}, Direction::East}, Ti, front, true, true},
      {"full conveyor", Conveyor{at(3, 3), stack(1, Ti), Direction::East}, Ti, behind, false, false},
      {"armoured conveyor from its front", ArmouredConveyor{at(3, 3), {}, Direction::East}, Raw, front, false, false},
      {"armoured conveyor from behind", ArmouredConveyor{at(3, 3), {}, Direction::East}, Raw, behind, false, true},
      {"splitter from behind", Splitter{at(3, 3), {}, Direction::East}, Ti, behind, false, true},
      {"splitter from the side", Splitter{at(3, 3), {}, Direction::East}, Ti, side, false, false},
      {"splitter from its front", Splitter{at(3, 3), {}, Direction::East}, Ti, front, false, false},
      {"splitter from a bridge at its side", Splitter{at(3, 3), {}, Direction::East}, Ti, side, true, true},
      {"full splitter", Splitter{at(3, 3), stack(1, Ti), Direction::East}, Ti, behind, true, false},
      {"bridge from anywhere", Bridge{at(3, 3), {9, 9}, {}}, Refined, front, false, true},
      {"full bridge", Bridge{at(3, 3), {9, 9}, stack(1, Ti)}, Ti, behind, true, false},
      {"empty foundry, titanium", Foundry{at(3, 3)}, Ti, front, false, true},
      {"empty foundry, raw", Foundry{at(3, 3)}, Raw, front, false, true},
      {"empty foundry, refined", Foundry{at(3, 3)}, Refined, front, false, false},
      {"foundry with titanium, raw", Foundry{at(3, 3), stack(1, Ti)}, Raw, side, false, true},
      {"foundry with titanium, titanium", Foundry{at(3, 3), stack(1, Ti)}, Ti, side, false, false},
      {"foundry with raw, titanium", Foundry{at(3, 3), stack(1, Raw)}, Ti, side, false, true},
      {"foundry with raw, raw", Foundry{at(3, 3), stack(1, Raw)}, Raw, side, false, false},
      {"foundry with refined", Foundry{at(3, 3), stack(1, Refined)}, Ti, side, false, false},
      {"core, raw", Core{at(3, 3)}, Raw, side, false, true},
      {"gunner from behind", Gunner{at(3, 3), {}, {}, Direction::East}, Raw, behind, false, true},
      {"gunner from the tile it faces", Gunner{at(3, 3), {}, {}, Direction::East}, Ti, front, false, false},
      {"gunner from a bridge it faces", Gunner{at(3, 3), {}, {}, Direction::East}, Ti, front, true, true},
      {"loaded gunner", Gunner{at(3, 3), {3, Ti}, {}, Direction::East}, Ti, behind, false, false},
      {"sentinel facing north-east", Sentinel{at(3, 3), {}, {}, Direction::Northeast}, Ti, {4, 2}, false, false},
      {"sentinel facing north-east, from the east", Sentinel{at(3, 3), {}, {}, Direction::Northeast}, Ti, front, false, true},
      {"breach takes any type", Breach{at(3, 3), {}, {}, Direction::West}, Ti, front, false, true},
      {"breach from the tile it faces", Breach{at(3, 3), {}, {}, Direction::West}, Refined, behind, false, false},
      {"launcher", Launcher{at(3, 3)}, Ti, behind, true, false},
      {"harvester", Harvester{at(3, 3)}, Ti, behind, true, false},
      {"road", Road{at(3, 3)}, Ti, behind, true, false},
      {"barrier", Barrier{at(3, 3)}, Ti, behind, true, false},
      {"marker", Marker{at(3, 3)}, Ti, behind, true, false},
      {"builder bot", BuilderBot{at(3, 3)}, Ti, behind, true, false},
  };
  // For a diagonal facing only the exact diagonal tile is refused: the north-east sentinel at (3,
  // 3) turns down (4, 2) but takes from (4, 3).
  for (const auto& c : cases) {
    EXPECT_EQ(can_accept(c.sink, c.resource, c.source, c.from_bridge), c.expected) << c.name;
  }
}

TEST(Receivers, StoringAStack) {
  Entity conveyor = Conveyor{};
  receive_resource(conveyor, 9, Raw);
  EXPECT_EQ(std::get<Conveyor>(conveyor).stack, stack(9, Raw));

  Entity bridge = Bridge{};
  receive_resource(bridge, 9, Refined);
  EXPECT_EQ(std::get<Bridge>(bridge).stack, stack(9, Refined));

  // The second input completes the pair; the held stack keeps its id.
  for (const auto& [held, incoming] : {std::pair{Ti, Raw}, std::pair{Raw, Ti}}) {
    // A fresh foundry is needed for each order of inputs, since a completed pair leaves it refined
    // and unable to take more.
    Entity foundry = Foundry{};
    receive_resource(foundry, 5, held);
    EXPECT_EQ(std::get<Foundry>(foundry).stack, stack(5, held));
    receive_resource(foundry, 6, incoming);
    EXPECT_EQ(std::get<Foundry>(foundry).stack, stack(5, Refined));
  }

  // Raw is taken without a fault but not kept, so four deliveries leave three pending entries, in
  // order of arrival. Duplicates stay separate, as each entry stands for one stack.
  Entity core = Core{};
  for (ResourceType type : {Ti, Raw, Refined, Ti}) receive_resource(core, 1, type);
  EXPECT_EQ(std::get<Core>(core).pending, (std::vector<ResourceType>{Ti, Refined, Ti}));
}

TEST(Receivers, TurretsLoadTenShotsOrUseTheStackUp) {
  const struct {
    const char* name;
    Entity turret;
    ResourceType resource;
    // A usable stack becomes ten shots of its type. An unusable one is swallowed and leaves the
    // amount at 0 with no type, so the turret stays empty and can be fed again.
    TurretAmmo expected;
  } cases[] = {
      {"gunner, titanium", Gunner{}, Ti, {10, Ti}},
      {"gunner, refined", Gunner{}, Refined, {10, Refined}},
      {"gunner, raw", Gunner{}, Raw, {0, std::nullopt}},
      {"sentinel, titanium", Sentinel{}, Ti, {10, Ti}},
      {"sentinel, raw", Sentinel{}, Raw, {0, std::nullopt}},
      {"breach, refined", Breach{}, Refined, {10, Refined}},
      {"breach, titanium", Breach{}, Ti, {0, std::nullopt}},
      {"breach, raw", Breach{}, Raw, {0, std::nullopt}},
  };
  // The case is copied because the table is const and loading changes the turret.
  for (auto c : cases) {
    receive_resource(c.turret, 1, c.resource);
    const TurretAmmo& ammo = *turret_ammo(c.turret);
    EXPECT_EQ(ammo.ammo_amount, c.expected.ammo_amount) << c.name;
    EXPECT_EQ(ammo.ammo_type, c.expected.ammo_type) << c.name;
  }
}

// Callers must ask can_accept first, because receive_resource raises a fault instead of refusing
// quietly. The messages are compared whole, so the spelling of the resource names and of the
// stored stack is part of what is checked.
TEST(Receivers, StoringWhatCannotBeStoredFaults) {
  Entity foundry = Foundry{{}, stack(7, Ti)};
  EXPECT_EQ(fault_text([&] { receive_resource(foundry, 8, Ti); }),
            "foundry received unexpected resource Titanium with stored "
            "Some(ResourceStack { id: 7, resource_type: Titanium })");
  Entity refined = Foundry{{}, stack(3, Refined)};
  EXPECT_EQ(fault_text([&] { receive_resource(refined, 8, Raw); }),
            "foundry received unexpected resource RawAxionite with stored "
            "Some(ResourceStack { id: 3, resource_type: RefinedAxionite })");

  // One remaining shot is enough to fault; the amount must be exactly 0. The loaded breach faults
  // on titanium too, although an empty one would just use that stack up.
  for (Entity loaded : {Entity{Gunner{{}, {1, Ti}}}, Entity{Sentinel{{}, {4, Refined}}},
                        Entity{Breach{{}, {10, Refined}}}}) {
    EXPECT_EQ(fault_text([&] { receive_resource(loaded, 8, Ti); }),
              "assertion failed: self.ammo_amount == 0");
  }
  // These are the kinds that can_accept turns down even from a bridge, so reaching this call with
  // one means the question was skipped.
  for (Entity never : {Entity{Launcher{}}, Entity{Harvester{}}, Entity{Road{}}, Entity{Barrier{}},
                       Entity{Marker{}}, Entity{BuilderBot{}}}) {
    EXPECT_EQ(fault_text([&] { receive_resource(never, 8, Ti); }),
              "receive_resource called on non-receiver entity");
  }
}

}  // namespace
}  // namespace orlix
