// The exact bytes of replay messages: presence, empty messages, negative
// int32, the replay numberings and the crossed-over members 12 and 13.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "replay/replay_encoding.h"
#include "replay/replay_writer.h"
#include "support/wire_bytes.h"

namespace orlix::testing {
namespace {

// Writes no winner, resign message or win condition, so the encoded replay ends with its last
// turn. event_hex() needs this, as it takes everything after the frame to be the event.
const ReplayOutcome kNoResult{kNoTeamCode, std::nullopt, std::nullopt};

// The recorder gets no rows and no cores, so each replay built here starts with the two bytes "0a
// 00" of an empty map. The turns are taken by value so that the events can be moved out of them.
ReplayRecorder recorder_with_turns(std::vector<std::vector<RecorderEvent>> turns) {
  ReplayRecorder recorder({}, {}, false);
  for (auto& turn : turns) {
    recorder.new_turn();
    for (auto& event : turn) recorder.append(std::move(event));
  }
  return recorder;
}

Bytes replay_bytes(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  const auto bytes = encode_replay(recorder, outcome);
  EXPECT_TRUE(bytes);
  return Bytes(bytes->begin(), bytes->end());
}

std::string replay_hex(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  return hex_of(replay_bytes(recorder, outcome));
}

// The ReplayEvent message of `event`, taken from the replay whose one turn
// holds only it: the empty map, then the turn, then the event.
std::string event_hex(const RecorderEvent& event) {
  const Bytes replay = replay_bytes(recorder_with_turns({{event}}), kNoResult);
  // Six bytes hold only while both lengths fit into one byte each, that is for event messages of
  // up to 125 bytes. With 126 the turn would be 128 bytes long and its length would take two.
  constexpr std::size_t kFrame = 6;  // "0a 00", "1a" and its length, "0a" and its length
  // Without this check the iterator below could start behind the end of the data.
  if (replay.size() < kFrame) return "too short: " + hex_of(replay);
  const Bytes message(replay.begin() + kFrame, replay.end());
  // Building the frame again around the extracted message proves that the six skipped bytes were
  // what they were taken for. A longer event fails here instead of giving shifted bytes.
  EXPECT_EQ(hex_of(replay), hex_of(cat({delimited(1, {}), delimited(3, delimited(1, message))})));
  return hex_of(message);
}

// Both hp fields get the same value, so hp 20 appears in the expected bytes as "20 14 28 14".
EntityCommon common(std::uint32_t id, Pos pos, std::int32_t hp, Team team) {
  return EntityCommon{.id = id, .x = pos.x, .y = pos.y, .hp = hp, .max_hp = hp, .team = team};
}

// The first byte is the member number times 8 plus 2, so 2a is member 5 and 6a is member 13; the
// length follows. For HpChange{7, -2} the length 0d is 13: two bytes for the id, one tag, and ten
// bytes for -2, which is sign-extended to 64 bits. Zero values without presence are left out, as
// in "42 02 08 04", where the cooldown 0 is missing.
TEST(ReplayBytes, Events) {
  struct Case {
    const char* name;
    RecorderEvent event;
    const char* expected;
  } cases[] = {
      {"a delta of -2 takes ten bytes", event::HpChange{7, -2}, "2a 0d 08 07 10 fe ff ff ff ff ff ff ff ff 01"},
      {"stack id 0 is written", event::ResourceMoves{{{{0, 0}, {1, 2}, 0}}},
       "22 0c 0a 0a 0a 00 12 04 08 01 10 02 18 00"},
      {"a silent turn carries only unit_id", event::TurnRecord{"", 5, 0, false}, "4a 02 08 05"},
      {"output and interruption", event::TurnRecord{"hi", 5, 0, true}, "4a 08 08 05 12 02 68 69 20 01"},
      {"a reserved word other than 0", event::TurnRecord{"", 5, 3, false}, "4a 04 08 05 18 03"},
      {"builder attack is member 13", event::BuilderAttack{3}, "6a 02 08 03"},
      {"turret shot is member 12", event::TurretShot{{1, 2}, {0, 0}}, "62 08 0a 04 08 01 10 02 12 00"},
      {"remove of id 0 is an empty member", event::Remove{0}, "1a 00"},
      {"move to (0, 0)", event::Move{4, {0, 0}}, "12 04 08 04 12 00"},
      {"action cooldown", event::ActionCooldown{4, 2}, "3a 04 08 04 10 02"},
      {"move cooldown set to 0", event::MoveCooldown{4, 0}, "42 02 08 04"},
      {"indicator line", event::IndicatorLine{1, {0, 0}, {2, 3}, 255, 0, 7},
       "52 0f 08 01 12 00 1a 04 08 02 10 03 20 ff 01 30 07"},
      {"indicator dot", event::IndicatorDot{2, {1, 0}, 0, 9, 0}, "5a 08 08 02 12 02 08 01 20 09"},
      {"round stats without the cost scale, team B all zero",
       event::RoundStats{{TeamResources{500, 0, 30, 12, 1100}, TeamResources{0, 0, 0, 0, 1000}}},
       "32 0f 0a 0d 0a 09 08 f4 03 18 2a 20 1e 28 0c 12 00"},
      {"conveyor of team A at (0, 0) facing NORTH, empty",
       event::EntitySnapshot{Conveyor{common(9, {0, 0}, 20, Team::A), std::nullopt, Direction::North}, 9},
       "0a 0e 0a 0c 08 09 1a 00 20 14 28 14 5a 02 08 01"},
      {"conveyor facing EAST holding refined axionite",
       event::EntitySnapshot{Conveyor{common(9, {2, 1}, 20, Team::B), ResourceStack{5, ResourceType::RefinedAxionite},
                                      Direction::East},
                             9},
       "0a 16 0a 14 08 09 10 01 1a 04 08 02 10 01 20 14 28 14 5a 04 08 03 10 03"},
      {"core at (0, 0)", event::EntitySnapshot{Core{common(1, {0, 0}, 500, Team::A), {}, {}}, 1},
       "0a 0f 0a 0d 08 01 1a 00 20 f4 03 28 f4 03 a2 01 00"},
      {"road with its empty details", event::EntitySnapshot{Road{common(12, {3, 3}, 5, Team::B)}, 12},
       "0a 13 0a 11 08 0c 10 01 1a 04 08 03 10 03 20 05 28 05 8a 01 00"},
  };
  for (const Case& c : cases) {
    // Hex text is compared instead of raw bytes so that a failure prints both messages readably.
    EXPECT_EQ(event_hex(c.event), c.expected) << c.name;
  }
}

// After the empty map, 20 is the tag of the winner, 2a that of the resign message and 32 that of
// the win condition. Each is written when it is given, even as 0 or "", and otherwise left out.
TEST(ReplayBytes, ResultFields) {
  const ReplayRecorder empty = recorder_with_turns({});
  struct Case {
    const char* name;
    ReplayOutcome outcome;
    const char* expected;
  } cases[] = {
      {"team A's win writes winner 0", {0, std::nullopt, "timeout"}, "0a 00 20 00 32 07 74 69 6d 65 6f 75 74"},
      {"a draw writes no winner", {kNoTeamCode, std::nullopt, "coinflip"}, "0a 00 32 08 63 6f 69 6e 66 6c 69 70"},
      {"team B's win, nothing else given", {1, std::nullopt, std::nullopt}, "0a 00 20 01"},
      {"resignation without a message", {1, std::nullopt, "resigned"}, "0a 00 20 01 32 08 72 65 73 69 67 6e 65 64"},
      {"an empty resign message is written", {0, "", "resigned"},
       "0a 00 20 00 2a 00 32 08 72 65 73 69 67 6e 65 64"},
  };
  for (const Case& c : cases) EXPECT_EQ(replay_hex(empty, c.outcome), c.expected) << c.name;
}

// In the middle turn the lengths nest: 06 for the turn, 04 for the event, 02 for the remove member
// that holds id 3.
TEST(ReplayBytes, EveryTurnIsWrittenAnEmptyOneAsTwoBytes) {
  const ReplayRecorder recorder = recorder_with_turns({{}, {event::Remove{3}}, {}});
  EXPECT_EQ(replay_hex(recorder, kNoResult),
            "0a 00 1a 00 1a 06 0a 04 1a 02 08 03 1a 00");
}

TEST(ReplayBytes, MapCarriesRowsAndCoresNumberedFromOne) {
  using E = Environment;
  const ReplayRecorder recorder({{E::Wall, E::Empty}, {E::OreTitanium}, {}},
                                {{0, 0, Team::A}, {5, -1, Team::B}, {1, 1, Team::A}}, false);
  // The length 36 is 54 in decimal: 4 bytes for the size, 6, 5 and 2 for the rows, then 6, 21 and
  // 10 for the cores. The second core is the longest because its y of -1 takes ten bytes.
  EXPECT_EQ(replay_hex(recorder, kNoResult),
            "0a 36"
            " 08 02 10 03"                    // width = length of row 0, height = rows
            " 1a 04 0a 02 01 00"              // packed, zeros included
            " 1a 03 0a 01 02"
            " 1a 00"                          // a row without tiles
            " 22 04 08 01 1a 00"              // id 1, team A left out, position (0, 0)
            " 22 13 08 02 10 01 1a 0d 08 05 10 ff ff ff ff ff ff ff ff ff 01"
            " 22 08 08 03 1a 04 08 01 10 01");
}

TEST(ReplayBytes, CapacityTest) {
  // The limit is the largest signed size. A message fits when required is at most the limit minus
  // used, so exactly kLargest still passes and one byte more fails.
  constexpr auto kLargest = static_cast<std::uint64_t>(PTRDIFF_MAX);
  EXPECT_TRUE(check_capacity(0, 0));
  EXPECT_TRUE(check_capacity(kLargest, 0));
  struct Case {
    std::uint64_t required, used;
    const char* expected;
  } cases[] = {
      {kLargest + 1, 0,
       "failed to encode Protobuf message; insufficient buffer capacity (required: 9223372036854775808, "
       "remaining: 9223372036854775807)"},
      {5, kLargest - 3, "failed to encode Protobuf message; insufficient buffer capacity (required: 5, remaining: 3)"},
  };
  // Only numbers are passed in, so sizes near 2^63 can be tested without any buffer of that size.
  for (const Case& c : cases) {
    const auto fits = check_capacity(c.required, c.used);
    ASSERT_FALSE(fits);
    EXPECT_EQ(fits.error().text, c.expected);
  }
}

}  // namespace
}  // namespace orlix::testing
