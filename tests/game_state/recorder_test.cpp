/*
 * Exercises the event log of a game: new_turn opens a group of events and append adds to the
 * newest one. Strip mode, chosen at construction, drops indicator events and blanks the output of
 * turn records while the other events tried here are kept. The last tests fix the number of event
 * kinds in the variant and the text each kind gets, so a kind that is added or moved shows up
 * here.
 */
#include "replay/recorder/recorder.h"

#include <gtest/gtest.h>

#include "game/fault.h"
#include "support/event_text.h"

namespace orlix {
namespace {

// No map is needed, since the tests using this look only at turns and events.
ReplayRecorder recorder(bool strip_mode) { return ReplayRecorder({}, {}, strip_mode); }

// Takes the log by reference so that the caller can look at what it holds after a fault.
std::string fault_of_append(ReplayRecorder& log, RecorderEvent event) {
  try {
    log.append(std::move(event));
  } catch (const InternalFault& error) {
    return error.what();
  }
  return "no fault";
}

TEST(Recorder, AppendBeforeNewTurnFaults) {
  for (bool strip : {false, true}) {
    ReplayRecorder log = recorder(strip);
    EXPECT_EQ(fault_of_append(log, event::Remove{3}), "append called before new_turn");
    // A refused append must leave the log as it was and not open a turn for the event.
    EXPECT_TRUE(log.turns().empty());
  }
}

TEST(Recorder, StripModeDropsIndicatorsEvenBeforeTheFirstTurn) {
  ReplayRecorder log = recorder(true);
  // The strip check comes before the turn check: a dropped indicator is no fault with no turn
  // open, whereas a Remove in the same state faults, as the test above shows.
  EXPECT_EQ(fault_of_append(log, event::IndicatorDot{1, {2, 3}, 255, 0, 0}), "no fault");
  EXPECT_EQ(fault_of_append(log, event::IndicatorLine{1, {0, 0}, {2, 3}, 1, 2, 3}), "no fault");
  log.new_turn();
  log.append(event::IndicatorDot{1, {2, 3}, 255, 0, 0});
  log.append(event::Remove{4});
  // Two events were appended after new_turn, and only the Remove is kept.
  ASSERT_EQ(log.turns().size(), 1u);
  ASSERT_EQ(log.turns()[0].size(), 1u);
  EXPECT_TRUE(std::holds_alternative<event::Remove>(log.turns()[0][0]));
}

TEST(Recorder, StripModeEmptiesTurnOutputAndKeepsTheRest) {
  ReplayRecorder log = recorder(true);
  log.new_turn();
  // Stripping empties the text but keeps the record, so the turn still leaves an entry with its
  // unit id and its interrupted flag.
  log.append(event::TurnRecord{"hello\n", 12, 0, true});
  const auto& record = std::get<event::TurnRecord>(log.turns()[0][0]);
  EXPECT_EQ(record.output, "");
  EXPECT_EQ(record.unit_id, 12u);
  EXPECT_EQ(record.reserved, 0u);
  EXPECT_TRUE(record.interrupted);
}

TEST(Recorder, WithoutStripModeEveryEventStaysInAppendOrderInItsRound) {
  ReplayRecorder log({{Environment::Wall}}, {{1, 1, Team::B}}, false);
  log.new_turn();
  log.append(event::TurnRecord{"out", 1, 0, false});
  log.append(event::IndicatorDot{1, {0, 0}, 1, 2, 3});
  log.append(event::ResourceMoves{{{{1, 1}, {2, 1}, 9}, {{0, 1}, {1, 1}, 8}}});
  // The second of these calls leaves turn 1 without events. It must stay as an empty entry,
  // because later events are found by their position in turns(); without it the two events below
  // would move from index 2 to 1.
  log.new_turn();
  log.new_turn();
  log.append(event::IndicatorLine{2, {0, 0}, {4, 4}, 9, 9, 9});
  log.append(event::RoundStats{});

  ASSERT_EQ(log.turns().size(), 3u);
  const auto& first = log.turns()[0];
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(std::get<event::TurnRecord>(first[0]).output, "out");
  EXPECT_EQ(std::get<event::IndicatorDot>(first[1]).g, 2);
  EXPECT_EQ(std::get<event::ResourceMoves>(first[2]).moves,
            (std::vector<ResourceMove>{{{1, 1}, {2, 1}, 9}, {{0, 1}, {1, 1}, 8}}));
  EXPECT_TRUE(log.turns()[1].empty());
  ASSERT_EQ(log.turns()[2].size(), 2u);
  EXPECT_EQ(log.turns()[2][0].index(), 9u);  // IndicatorLine is kind 9
  EXPECT_EQ(log.turns()[2][1].index(), 5u);  // RoundStats is kind 5
  EXPECT_EQ(log.map_rows(), (std::vector<EnvironmentRow>{{Environment::Wall}}));
  EXPECT_FALSE(log.strip_mode());
}

TEST(Recorder, EventKindsAreNumberedInTheirRecordedOrder) {
  // index() is the place of a type in the variant's list, so inserting or moving a type renumbers
  // those behind it. These samples, with 5 and 9 checked above, catch a shift at the start, in the
  // middle and at the end.
  EXPECT_EQ(RecorderEvent(event::EntitySnapshot{}).index(), 0u);
  EXPECT_EQ(RecorderEvent(event::HpChange{}).index(), 4u);
  EXPECT_EQ(RecorderEvent(event::TurnRecord{}).index(), 8u);
  EXPECT_EQ(RecorderEvent(event::BuilderAttack{}).index(), 11u);
  EXPECT_EQ(RecorderEvent(event::TurretShot{}).index(), 12u);
}

}  // namespace
}  // namespace orlix

namespace orlix {
namespace {

// The test texts of the event log: one per kind, each naming its kind.
TEST(EventText, WritesEveryKindOfEvent) {
  // The rows follow the order of the variant. A negative hp change keeps its sign, and a default
  // TeamResources reads 0/0/0/0/1000, as its last field does not start at zero.
  const std::pair<RecorderEvent, std::string> cases[] = {
      {event::EntitySnapshot{Road{}, 7}, "EntitySnapshot 7 Road"},
      {event::Move{7, {3, 4}}, "Move 7 3,4"},
      {event::Remove{7}, "Remove 7"},
      {event::ResourceMoves{{{{1, 2}, {2, 2}, 9}}}, "ResourceMoves 1,2>2,2#9"},
      {event::HpChange{7, -40}, "HpChange 7 -40"},
      {event::RoundStats{{TeamResources{1, 2, 3, 4, 1000}, TeamResources{}}},
       "RoundStats 1/2/3/4/1000 0/0/0/0/1000"},
      {event::ActionCooldown{7, 2}, "ActionCooldown 7 2"},
      {event::MoveCooldown{7, 1}, "MoveCooldown 7 1"},
      {event::TurnRecord{"hi", 7, 0, true}, "TurnRecord 7 \"hi\" 0 interrupted"},
      {event::IndicatorLine{7, {0, 1}, {2, 3}, 4, 5, 6}, "IndicatorLine 7 0,1 2,3 4,5,6"},
      {event::IndicatorDot{7, {0, 1}, 4, 5, 6}, "IndicatorDot 7 0,1 4,5,6"},
      {event::BuilderAttack{7}, "BuilderAttack 7"},
      {event::TurretShot{{2, 15}, {3, 15}}, "TurretShot 2,15 3,15"},
  };
  // A new kind in the variant stops the build until the table has a row for it. Only the counts
  // are compared, so keep exactly one row per kind.
  static_assert(std::size(cases) == std::variant_size_v<RecorderEvent>);
  for (const auto& [recorded, text] : cases) EXPECT_EQ(testing::event_text(recorded), text);
}

}  // namespace
}  // namespace orlix
