// Replays written by our writer, parsed by Debian's protobuf library with the
// classes generated from the project's own schema: every event kind and every
// entity kind reads back as the conversion tables say, and the library's
// deterministic re-serialisation is byte-identical to our file.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "library_bytes.h"
#include "match_files.pb.h"
#include "replay/replay_writer.h"

namespace orlix {
namespace {

namespace pb = orlix::files;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using testing::deterministic_bytes;

// A field written under a number the schema does not have would land here.
bool has_unknown_fields(const Message& message) {
  // The library keeps unknown fields per message object, so an outer message can look complete
  // while a nested one holds strays. That is why the check starts here and then descends.
  const auto* reflection = message.GetReflection();
  if (!reflection->GetUnknownFields(message).empty()) return true;
  std::vector<const FieldDescriptor*> fields;
  // ListFields gives only fields that are set, so the recursion ends at messages without set
  // submessages and never visits absent ones.
  reflection->ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    // Numbers and strings, the tiles of a map row included, have no unknown fields of their own.
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    // Reflection has separate accessors for repeated and singular fields, and using the wrong one
    // aborts the program.
    if (field->is_repeated()) {
      for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
        if (has_unknown_fields(reflection->GetRepeatedMessage(message, field, i))) return true;
      }
    } else if (has_unknown_fields(reflection->GetMessage(message, field))) {
      return true;
    }
  }
  return false;
}

// Parses our bytes with the library and checks the round trip.
pb::Replay parsed(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  const auto bytes = encode_replay(recorder, outcome);
  EXPECT_TRUE(bytes);
  pb::Replay replay;
  EXPECT_TRUE(replay.ParseFromString(*bytes));
  EXPECT_FALSE(has_unknown_fields(replay));
  // Parsing alone is lenient: it accepts fields out of number order, over-long varints and default
  // values written without need. Comparing the re-serialised bytes catches these as well.
  EXPECT_EQ(deterministic_bytes(replay), *bytes) << "the library writes other bytes";
  return replay;
}

// max_hp is kept 10 above hp so that a mix-up of the two fields shows. The barrier with hp -3, for
// example, gets max_hp 7.
EntityCommon common(std::uint32_t id, Pos pos, std::int32_t hp, Team team) {
  return EntityCommon{.id = id, .x = pos.x, .y = pos.y, .hp = hp, .max_hp = hp + 10, .team = team};
}

// The two cooldowns differ, so reading one in place of the other fails the test.
const UnitState kCooling{.action_cooldown = 2, .move_cooldown = 1, .marker_placed = true};

// One of each of the fifteen kinds, in kind order.
std::vector<Entity> every_entity_kind() {
  using R = ResourceType;
  // The position in this list matters: the entity test pairs entry i with expected_details[i] and
  // reads single entries by index, such as at(4) for the bridge. A new entry in the middle shifts
  // all of those.
  return {
      BuilderBot{common(20, {3, 4}, 30, Team::A), kCooling},
      Conveyor{common(21, {1, 1}, 20, Team::B), ResourceStack{50, R::RefinedAxionite}, Direction::East},
      Splitter{common(22, {1, 2}, 20, Team::A), ResourceStack{51, R::Titanium}, Direction::West},
      ArmouredConveyor{common(23, {1, 3}, 50, Team::A), std::nullopt, Direction::South},
      Bridge{common(24, {0, 0}, 20, Team::B), Pos{7, -2}, ResourceStack{52, R::RawAxionite}},
      Harvester{common(25, {4, 4}, 30, Team::A), 3, R::RawAxionite},
      Foundry{common(26, {5, 4}, 40, Team::B), ResourceStack{53, R::RefinedAxionite}},
      Road{common(27, {6, 4}, 5, Team::A)},
      Barrier{common(28, {7, 4}, -3, Team::B)},
      Marker{common(29, {8, 4}, 1, Team::A), 0xffffffffu},
      Core{common(2, {10, 10}, 500, Team::B), {R::Titanium}, UnitState{4, 9, true}},
      Gunner{common(30, {2, 8}, 60, Team::A), TurretAmmo{10, R::Titanium}, kCooling, Direction::Northwest},
      Sentinel{common(31, {3, 8}, 60, Team::B), TurretAmmo{}, kCooling, Direction::Centre},
      Breach{common(32, {4, 8}, 60, Team::A), TurretAmmo{5, R::RefinedAxionite}, kCooling, Direction::Northeast},
      Launcher{common(33, {5, 8}, 60, Team::B), TurretAmmo{2, R::RawAxionite}, kCooling},
  };
}

// Every event kind other than the snapshot, in kind order, with negative and
// extreme values where the kind has them.
std::vector<RecorderEvent> every_other_event_kind() {
  // The event test reads these by index, 0 for the move up to 11 for the turret shot, so a change
  // of order or length has to be repeated there.
  return {
      event::Move{20, {-1, 5}},
      event::Remove{15},
      event::ResourceMoves{{{{1, 1}, {2, 1}, 0}, {{2, 1}, {3, 1}, 77}}},
      event::HpChange{20, -2},
      event::RoundStats{{TeamResources{500, 20, INT32_MAX, 1, 1000}, TeamResources{0, 3, 4, 5, 1500}}},
      event::ActionCooldown{20, 3},
      event::MoveCooldown{20, -1},
      event::TurnRecord{"h\xc3\xa9llo\n", 20, 0, true},
      event::IndicatorLine{20, {0, 0}, {5, 5}, 255, 128, -1},
      event::IndicatorDot{21, {2, 2}, 0, 0, 0},
      event::BuilderAttack{20},
      event::TurretShot{{5, 5}, {6, 7}},
  };
}

// Gives three turns: the fifteen entity snapshots, nothing, then the twelve other events followed
// by a silent turn record. The tests rely on these turn numbers.
ReplayRecorder fixture_recorder() {
  using E = Environment;
  // The rows have three, one and no tiles, which shows whether short rows are padded. The last
  // core stands at (0, 0), where both coordinates are defaults.
  ReplayRecorder recorder({{E::Empty, E::Wall, E::OreTitanium}, {E::OreAxionite}, {}},
                          {{1, 1, Team::A}, {10, 10, Team::B}, {0, 0, Team::A}}, false);
  // Events go to the turn opened last, so a turn has to be opened before the first append.
  recorder.new_turn();
  for (const Entity& entity : every_entity_kind()) {
    // The snapshot takes its id from the entity itself, so the two ids cannot disagree here.
    recorder.append(event::EntitySnapshot{entity, entity_common(entity).id});
  }
  recorder.new_turn();  // a round without events
  recorder.new_turn();
  for (const RecorderEvent& event : every_other_event_kind()) recorder.append(event);
  // Shares its kind with event 7 but has no output and no interruption, which makes it event 12 of
  // this turn.
  recorder.append(event::TurnRecord{"", 21, 0, false});
  return recorder;
}

// The cores belong to teams A, B and A, so ids given out by team instead of by position in the
// list would not come out as 1, 2, 3.
TEST(LibraryReplay, MapIsCopiedWithCoreIdsInMapOrder) {
  const pb::Replay replay = parsed(fixture_recorder(), {0, std::nullopt, "timeout"});
  ASSERT_TRUE(replay.has_map());
  const pb::Map& map = replay.map();
  // Width is the length of the first row. The shorter rows below keep their own lengths of one and
  // zero tiles.
  EXPECT_EQ(map.width(), 3);
  EXPECT_EQ(map.height(), 3);
  ASSERT_EQ(map.rows_size(), 3);
  EXPECT_EQ(std::vector<int>(map.rows(0).tiles().begin(), map.rows(0).tiles().end()), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(std::vector<int>(map.rows(1).tiles().begin(), map.rows(1).tiles().end()), (std::vector<int>{3}));
  EXPECT_EQ(map.rows(2).tiles_size(), 0);
  ASSERT_EQ(map.cores_size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(map.cores(i).id(), i + 1);
    // Matters most for the core at (0, 0): its position message is empty, yet it must be written
    // to read back as present.
    EXPECT_TRUE(map.cores(i).has_position());
  }
  EXPECT_EQ(map.cores(1).team(), 1);
  EXPECT_EQ(map.cores(1).position().x(), 10);
  EXPECT_EQ(map.cores(2).position().y(), 0);
}

// For an absent winner the getter returns 0, the same number as team A. Only has_winner tells a
// draw from a win by team A, so both are checked. In the same way an empty resign message must
// stay distinct from none.
TEST(LibraryReplay, ResultFieldsFollowTheirPresence) {
  struct Case {
    ReplayOutcome outcome;
    bool has_winner;
    int winner;
  } cases[] = {
      {{0, std::nullopt, "core_destroyed"}, true, 0},
      {{1, "", "resigned"}, true, 1},
      {{1, "good game", "resigned"}, true, 1},
      {{kNoTeamCode, std::nullopt, "coinflip"}, false, 0},
      {{kNoTeamCode, std::nullopt, std::nullopt}, false, 0},
  };
  for (const Case& c : cases) {
    const pb::Replay replay = parsed(fixture_recorder(), c.outcome);
    EXPECT_EQ(replay.has_winner(), c.has_winner);
    EXPECT_EQ(replay.winner(), c.winner);
    EXPECT_EQ(replay.has_resign_message(), c.outcome.resign_message.has_value());
    // An absent string reads as "", which is what value_or supplies, so this line holds for
    // present and absent values alike.
    EXPECT_EQ(replay.resign_message(), c.outcome.resign_message.value_or(""));
    EXPECT_EQ(replay.has_win_condition(), c.outcome.win_condition.has_value());
    EXPECT_EQ(replay.win_condition(), c.outcome.win_condition.value_or(""));
    // The round without events counts too.
    EXPECT_EQ(replay.turns_size(), 3);
  }
}

TEST(LibraryReplay, EveryEntityKindReadsBackByTheConversionTable) {
  const pb::Replay replay = parsed(fixture_recorder(), {});
  const pb::ReplayTurn& turn = replay.turns(0);
  const std::vector<Entity> entities = every_entity_kind();
  // An assertion that stops the test, because the loop below uses the event number as an index
  // into entities and expected_details.
  ASSERT_EQ(turn.events_size(), static_cast<int>(entities.size()));

  using D = pb::ReplayEntity::DetailsCase;
  // Same order as every_entity_kind().
  const D expected_details[] = {
      D::kBuilderBot, D::kConveyor, D::kSplitter, D::kArmouredConveyor, D::kBridge,
      D::kHarvester,  D::kFoundry,  D::kRoad,     D::kBarrier,          D::kMarker,
      D::kCore,       D::kGunner,   D::kSentinel, D::kBreach,           D::kLauncher};
  for (int i = 0; i < turn.events_size(); ++i) {
    // Reading a oneof member that is not set yields a default message, so a wrong kind would only
    // cause confusing failures further down.
    ASSERT_EQ(turn.events(i).kind_case(), pb::ReplayEvent::kEntity);
    const pb::ReplayEntity& entity = turn.events(i).entity().entity();
    const EntityCommon& source = entity_common(entities[i]);
    // For kinds such as Road and Barrier this is the only check of the details. Their details
    // message must be written even when it is empty, or the case would read as not set.
    EXPECT_EQ(entity.details_case(), expected_details[i]) << "kind " << i;
    EXPECT_EQ(entity.id(), static_cast<int>(source.id));
    EXPECT_EQ(entity.team(), static_cast<int>(source.team));
    // The bridge stands at (0, 0), so this also covers an empty position message.
    EXPECT_TRUE(entity.has_position());
    EXPECT_EQ(entity.position().x(), source.x);
    EXPECT_EQ(entity.position().y(), source.y);
    EXPECT_EQ(entity.hp(), source.hp);
    EXPECT_EQ(entity.max_hp(), source.max_hp);
  }

  // The index is the position in every_entity_kind(). The returned reference points into replay
  // and is valid as long as replay lives.
  auto at = [&](int i) -> const pb::ReplayEntity& { return turn.events(i).entity().entity(); };
  EXPECT_EQ(at(0).builder_bot().action_cooldown(), 2);
  EXPECT_EQ(at(0).builder_bot().move_cooldown(), 1);
  // Directions are numbered clockwise: northeast is 2, east 3, south 5, west 7 and northwest 8,
  // with 0 for the centre.
  EXPECT_EQ(at(1).conveyor().direction(), 3);  // EAST
  // Stored resources, harvester resources and ammunition share one numbering: 0 for nothing, 1
  // titanium, 2 raw axionite, 3 refined axionite.
  EXPECT_EQ(at(1).conveyor().stored_resource(), 3);  // refined axionite
  EXPECT_EQ(at(2).splitter().direction(), 7);  // WEST
  EXPECT_EQ(at(2).splitter().stored_resource(), 1);  // titanium
  EXPECT_EQ(at(3).armoured_conveyor().direction(), 5);  // SOUTH
  EXPECT_EQ(at(3).armoured_conveyor().stored_resource(), 0);  // empty
  EXPECT_TRUE(at(4).bridge().has_target());
  EXPECT_EQ(at(4).bridge().target().x(), 7);
  // The target's y is negative, so the sign has to survive the round trip.
  EXPECT_EQ(at(4).bridge().target().y(), -2);
  EXPECT_EQ(at(4).bridge().stored_resource(), 2);  // raw axionite
  EXPECT_EQ(at(5).harvester().cooldown(), 3);
  EXPECT_EQ(at(5).harvester().resource(), 2);
  EXPECT_EQ(at(6).foundry().stored_resource(), 3);
  // The largest 32-bit value shows that the marker is carried as unsigned.
  EXPECT_EQ(at(9).marker().value(), 0xffffffffu);
  // The core was built with cooldowns 4 and 9, so a 9 here would mean the move cooldown was taken.
  EXPECT_EQ(at(10).core().action_cooldown(), 4);
  EXPECT_EQ(at(11).gunner().direction(), 8);  // NORTHWEST
  EXPECT_EQ(at(11).gunner().ammo_type(), 1);
  EXPECT_EQ(at(11).gunner().ammo_amount(), 10);
  EXPECT_EQ(at(12).sentinel().direction(), 0);  // CENTRE
  // A default TurretAmmo holds no resource, which reads back as 0 just like an empty conveyor.
  EXPECT_EQ(at(12).sentinel().ammo_type(), 0);  // no ammunition
  EXPECT_EQ(at(13).breach().direction(), 2);  // NORTHEAST
  EXPECT_EQ(at(13).breach().ammo_type(), 3);
  EXPECT_EQ(at(13).breach().ammo_amount(), 5);
  EXPECT_EQ(at(14).launcher().ammo_type(), 2);
  EXPECT_EQ(at(14).launcher().ammo_amount(), 2);
}

TEST(LibraryReplay, EveryEventKindReadsBackByTheConversionTable) {
  const pb::Replay replay = parsed(fixture_recorder(), {});
  // An empty round keeps its place in the list. If it were dropped, the events below would move to
  // turns(1) and later rounds would be misnumbered.
  EXPECT_EQ(replay.turns(1).events_size(), 0);
  const pb::ReplayTurn& turn = replay.turns(2);
  using K = pb::ReplayEvent::KindCase;
  // The builder attack comes before the turret shot because this is the order of appending, not
  // that of the schema's member numbers, where the two are swapped.
  const std::vector<K> expected_kinds{
      K::kMove,       K::kRemove,        K::kResourceMoves, K::kHpChange,       K::kRoundStats,
      K::kActionCooldown, K::kMoveCooldown, K::kTurnRecord, K::kIndicatorLine, K::kIndicatorDot,
      K::kBuilderAttack, K::kTurretShot, K::kTurnRecord};
  std::vector<K> kinds;
  for (const pb::ReplayEvent& event : turn.events()) kinds.push_back(event.kind_case());
  // Stops on a mismatch, since every check below trusts the event at its index to have the kind
  // listed here.
  ASSERT_EQ(kinds, expected_kinds);

  const auto& move = turn.events(0).move();
  EXPECT_EQ(move.id(), 20);
  EXPECT_EQ(move.position().x(), -1);
  EXPECT_EQ(move.position().y(), 5);
  EXPECT_EQ(turn.events(1).remove().id(), 15);
  const auto& moves = turn.events(2).resource_moves();
  ASSERT_EQ(moves.moves_size(), 2);
  // Stack id 0 is a real id, so it must be written although it equals the default.
  EXPECT_TRUE(moves.moves(0).has_stack_id());
  EXPECT_EQ(moves.moves(0).stack_id(), 0);
  EXPECT_TRUE(moves.moves(0).has_source());
  EXPECT_EQ(moves.moves(0).sink().x(), 2);
  // The second move starts where the first one ends, at (2, 1), so source and sink swapped in the
  // writer would be noticed.
  EXPECT_EQ(moves.moves(1).source().x(), 2);
  EXPECT_EQ(moves.moves(1).stack_id(), 77);
  EXPECT_EQ(turn.events(3).hp_change().id(), 20);
  EXPECT_EQ(turn.events(3).hp_change().delta(), -2);
  const auto& stats = turn.events(4).round_stats().resources();
  ASSERT_TRUE(stats.has_team_a());
  ASSERT_TRUE(stats.has_team_b());
  EXPECT_EQ(stats.team_a().titanium(), 500);
  EXPECT_EQ(stats.team_a().axionite(), 20);
  // Collected titanium INT32_MAX plus collected axionite 1 gives INT32_MIN. The 500 and 20 the
  // team holds do not enter the sum.
  EXPECT_EQ(stats.team_a().total_collected(), INT32_MIN);  // the 32-bit sum wraps
  EXPECT_EQ(stats.team_a().titanium_collected(), INT32_MAX);
  EXPECT_EQ(stats.team_a().axionite_collected(), 1);
  // Team B collected 4 titanium and 5 axionite.
  EXPECT_EQ(stats.team_b().total_collected(), 9);
  EXPECT_EQ(turn.events(5).action_cooldown().action_cooldown(), 3);
  EXPECT_EQ(turn.events(6).move_cooldown().move_cooldown(), -1);
  const auto& record = turn.events(7).turn_record();
  EXPECT_EQ(record.unit_id(), 20);
  // The accented letter takes two bytes in UTF-8, so the text has to pass through unchanged, line
  // break included.
  EXPECT_EQ(record.output(), "h\xc3\xa9llo\n");
  EXPECT_EQ(record.reserved(), 0u);
  EXPECT_TRUE(record.interrupted());
  const auto& line = turn.events(8).indicator_line();
  EXPECT_EQ(line.unit_id(), 20);
  EXPECT_TRUE(line.has_pos_a());
  EXPECT_EQ(line.pos_b().y(), 5);
  EXPECT_EQ(line.r(), 255);
  EXPECT_EQ(line.g(), 128);
  // Colour parts are not clamped: -1 lies outside 0 to 255 and still reads back as it was given.
  EXPECT_EQ(line.b(), -1);
  const auto& dot = turn.events(9).indicator_dot();
  EXPECT_EQ(dot.unit_id(), 21);
  EXPECT_EQ(dot.pos().x(), 2);
  EXPECT_EQ(turn.events(10).builder_attack().id(), 20);
  EXPECT_EQ(turn.events(11).turret_shot().turret_pos().x(), 5);
  EXPECT_EQ(turn.events(11).turret_shot().target().y(), 7);
  EXPECT_EQ(turn.events(12).turn_record().output(), "");
}

// Random events with random values of every width: whatever the values, the
// library reads our bytes and writes the very same ones.
TEST(LibraryReplay, RandomEventsRoundTripByteForByte) {
  // With a fixed seed a failure repeats on the next run of the same build. Another compiler may
  // draw differently, because some calls below use rng() in two arguments, whose order of
  // evaluation is unspecified.
  std::mt19937_64 rng(77);
  auto any_u32 = [&] { return static_cast<std::uint32_t>(rng() >> (rng() % 33)); };
  // Values from 2^31 upwards become negative, and negative int32 fields take ten bytes on the
  // wire.
  auto any_i32 = [&] { return static_cast<std::int32_t>(any_u32()); };
  auto any_pos = [&] { return Pos{any_i32(), any_i32()}; };
  // Draws 0 to 2 are the resource types and 3 stands for none.
  auto any_resource = [&]() -> std::optional<ResourceType> {
    const auto pick = rng() % 4;
    return pick == 3 ? std::nullopt : std::optional(static_cast<ResourceType>(pick));
  };
  auto any_stack = [&]() -> std::optional<ResourceStack> {
    const auto resource = any_resource();
    return resource ? std::optional(ResourceStack{any_u32(), *resource}) : std::nullopt;
  };
  auto any_direction = [&] { return static_cast<Direction>(rng() % 9); };
  auto any_team = [&] { return static_cast<Team>(rng() % 2); };
  auto any_common = [&] {
    return EntityCommon{any_u32(), any_i32(), any_i32(), any_i32(), any_i32(), any_team()};
  };
  auto any_unit = [&] { return UnitState{any_i32(), any_i32(), rng() % 2 == 0}; };
  auto any_ammo = [&] { return TurretAmmo{any_i32(), any_resource()}; };
  auto any_entity = [&]() -> Entity {
    // The case numbers follow the order of every_entity_kind(). A kind added to kEntityKindCount
    // needs its own case, or default would turn it into one more Launcher.
    switch (rng() % kEntityKindCount) {
      case 0: return BuilderBot{any_common(), any_unit()};
      case 1: return Conveyor{any_common(), any_stack(), any_direction()};
      case 2: return Splitter{any_common(), any_stack(), any_direction()};
      case 3: return ArmouredConveyor{any_common(), any_stack(), any_direction()};
      case 4: return Bridge{any_common(), any_pos(), any_stack()};
      // A harvester's resource is a plain value and cannot be absent, unlike the optional ones of
      // any_resource().
      case 5: return Harvester{any_common(), any_i32(), static_cast<ResourceType>(rng() % 2)};
      case 6: return Foundry{any_common(), any_stack()};
      case 7: return Road{any_common()};
      case 8: return Barrier{any_common()};
      case 9: return Marker{any_common(), any_u32()};
      case 10: return Core{any_common(), {}, any_unit()};
      case 11: return Gunner{any_common(), any_ammo(), any_unit(), any_direction()};
      case 12: return Sentinel{any_common(), any_ammo(), any_unit(), any_direction()};
      case 13: return Breach{any_common(), any_ammo(), any_unit(), any_direction()};
      default: return Launcher{any_common(), any_ammo(), any_unit()};
    }
  };
  auto any_resources = [&] { return TeamResources{any_i32(), any_i32(), any_i32(), any_i32(), any_i32()}; };
  // Up to 199 copies of one lower-case letter: plain ASCII is valid in a protobuf string, and
  // lengths above 127 need a length prefix of two bytes.
  auto any_text = [&] { return std::string(rng() % 200, static_cast<char>('a' + rng() % 26)); };
  auto any_event = [&]() -> RecorderEvent {
    // Thirteen kinds: the snapshot as 0, then the others in the order of every_other_event_kind(),
    // with the turret shot as default.
    switch (rng() % 13) {
      case 0: return event::EntitySnapshot{any_entity(), any_u32()};
      case 1: return event::Move{any_u32(), any_pos()};
      case 2: return event::Remove{any_u32()};
      case 3: {
        event::ResourceMoves moves;
        // Between none and four moves, so an empty list occurs as well.
        for (auto n = rng() % 5; n > 0; --n) moves.moves.push_back({any_pos(), any_pos(), any_u32()});
        return moves;
      }
      case 4: return event::HpChange{any_u32(), any_i32()};
      case 5: return event::RoundStats{{any_resources(), any_resources()}};
      case 6: return event::ActionCooldown{any_u32(), any_i32()};
      case 7: return event::MoveCooldown{any_u32(), any_i32()};
      case 8: return event::TurnRecord{any_text(), any_u32(), any_u32(), rng() % 2 == 0};
      case 9: return event::IndicatorLine{any_u32(), any_pos(), any_pos(), any_i32(), any_i32(), any_i32()};
      case 10: return event::IndicatorDot{any_u32(), any_pos(), any_i32(), any_i32(), any_i32()};
      case 11: return event::BuilderAttack{any_u32()};
      default: return event::TurretShot{any_pos(), any_pos()};
    }
  };

  for (int round = 0; round < 20; ++round) {
    // No rows at all is a possible draw, and so are rows without tiles, the first one included.
    std::vector<EnvironmentRow> rows(rng() % 30);
    for (auto& row : rows) row.assign(rng() % 50, static_cast<Environment>(rng() % 4));
    std::vector<MapCore> cores;
    for (auto n = rng() % 6; n > 0; --n) cores.push_back({any_i32(), any_i32(), any_team()});
    // Both vectors are moved into the recorder and must not be read afterwards in this round.
    ReplayRecorder recorder(std::move(rows), std::move(cores), false);
    for (auto turns = rng() % 40; turns > 0; --turns) {
      recorder.new_turn();
      for (auto n = rng() % 60; n > 0; --n) recorder.append(any_event());
    }
    // The resign message and the win condition are drawn separately, so either can be present
    // without the other.
    const ReplayOutcome outcome{static_cast<std::uint8_t>(rng() % 3),
                                rng() % 2 ? std::optional(any_text()) : std::nullopt,
                                rng() % 2 ? std::optional(any_text()) : std::nullopt};
    // The real comparison happens inside parsed(); the line below only adds that no turn was lost
    // or invented.
    const pb::Replay replay = parsed(recorder, outcome);
    EXPECT_EQ(replay.turns_size(), static_cast<int>(recorder.turns().size()));
  }
}

}  // namespace
}  // namespace orlix
