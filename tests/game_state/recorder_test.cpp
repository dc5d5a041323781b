#include "replay/recorder/recorder.h"

#include <gtest/gtest.h>

#include "game/fault.h"

namespace orlix {
namespace {

ReplayRecorder recorder(bool strip_mode) { return ReplayRecorder({}, {}, strip_mode); }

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
    EXPECT_TRUE(log.turns().empty());
  }
}

TEST(Recorder, StripModeDropsIndicatorsEvenBeforeTheFirstTurn) {
  ReplayRecorder log = recorder(true);
  EXPECT_EQ(fault_of_append(log, event::IndicatorDot{1, {2, 3}, 255, 0, 0}), "no fault");
  EXPECT_EQ(fault_of_append(log, event::IndicatorLine{1, {0, 0}, {2, 3}, 1, 2, 3}), "no fault");
  log.new_turn();
  log.append(event::IndicatorDot{1, {2, 3}, 255, 0, 0});
  log.append(event::Remove{4});
  ASSERT_EQ(log.turns().size(), 1u);
  ASSERT_EQ(log.turns()[0].size(), 1u);
  EXPECT_TRUE(std::holds_alternative<event::Remove>(log.turns()[0][0]));
}

TEST(Recorder, StripModeEmptiesTurnOutputAndKeepsTheRest) {
  ReplayRecorder log = recorder(true);
  log.new_turn();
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
  EXPECT_EQ(RecorderEvent(event::EntitySnapshot{}).index(), 0u);
  EXPECT_EQ(RecorderEvent(event::HpChange{}).index(), 4u);
  EXPECT_EQ(RecorderEvent(event::TurnRecord{}).index(), 8u);
  EXPECT_EQ(RecorderEvent(event::BuilderAttack{}).index(), 11u);
  EXPECT_EQ(RecorderEvent(event::TurretShot{}).index(), 12u);
}

}  // namespace
}  // namespace orlix
