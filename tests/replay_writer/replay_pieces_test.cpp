// The turn-by-turn replay writer against Debian's protobuf library encoding
// the same replay: the same bytes whatever the sizes of the turns and the
// pieces.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "library_bytes.h"
#include "match_files.pb.h"
#include "replay/replay_writer.h"

namespace orlix {
namespace {

// Many small turns that fill several pieces, an empty turn, and one turn far
// larger than a piece, whose lengths take three bytes.
struct MixedReplay {
  // A map two tiles wide and one high, then the two cores as x, y and team. No core ids are given
  // here; mixed_replay states the ids that the encoding must show.
  ReplayRecorder recorder{{{Environment::Empty, Environment::OreTitanium}}, {{1, 1, Team::A}, {4, 1, Team::B}}, false};
  files::Replay library;  // the same replay, built with the library
};

// Builds both sides in step, so that each call on the recorder has its counterpart in the library
// message. The outcome goes into the library message alone, because the recorder's side receives
// it later, as an argument of the measuring and encoding calls.
MixedReplay mixed_replay(const ReplayOutcome& outcome) {
  MixedReplay replay;
  files::Map& map = *replay.library.mutable_map();
  map.set_width(2);
  map.set_height(1);
  files::TileRow& row = *map.add_rows();
  // The tiles in the message are numbers: 0 has to match Environment::Empty and 2
  // Environment::OreTitanium, in the order of the recorder's row.
  row.add_tiles(0);
  row.add_tiles(2);
  // The ids 1 and 2 follow the order in which the cores were handed to the recorder, and the teams
  // 0 and 1 are Team::A and Team::B.
  for (const auto& [id, x, team] : {std::tuple{1, 1, 0}, std::tuple{2, 4, 1}}) {
    files::CorePosition& core = *map.add_cores();
    core.set_id(id);
    core.set_team(team);
    core.mutable_position()->set_x(x);
    core.mutable_position()->set_y(1);
  }
  // Keeps the two sides equal for turn records. The caller must have opened the turn on both sides
  // first, since the recorder takes no turn argument.
  const auto record = [&](files::ReplayTurn& turn, const event::TurnRecord& event) {
    replay.recorder.append(event);
    files::TurnRecordEvent& message = *turn.add_events()->mutable_turn_record();
    message.set_unit_id(static_cast<std::int32_t>(event.unit_id));
    message.set_output(event.output);
    message.set_interrupted(event.interrupted);
  };
  for (std::uint32_t round = 0; round < 600; ++round) {
    replay.recorder.new_turn();
    files::ReplayTurn& turn = *replay.library.add_turns();
    // The turn is already open on both sides at this point, so round 300 stays in the replay as a
    // turn without events. Skipping before new_turn and add_turns would leave nothing empty to
    // encode.
    if (round == 300) continue;
    for (std::uint32_t unit = 0; unit < 40; ++unit) {
      record(turn, {"unit " + std::to_string(unit) + " says hello", unit, 0, false});
      replay.recorder.append(event::HpChange{unit, -3});
      files::HpChangeEvent& damage = *turn.add_events()->mutable_hp_change();
      damage.set_id(static_cast<std::int32_t>(unit));
      damage.set_delta(-3);
    }
    // The text is 700 * 1024 = 716800 bytes. That lies between 2^14 = 16384 and 2^21 = 2097152, so
    // its varint length takes three bytes, as do the lengths of the event and the turn around it.
    if (round == 450) record(turn, {std::string(700 * 1024, 'x'), 9, 0, true});
  }
  // A winner other than 0 or 1 leaves the field unset, which is not the same as writing a 0: an
  // unset field adds no bytes.
  if (outcome.winner == 0 || outcome.winner == 1) replay.library.set_winner(outcome.winner);
  if (outcome.resign_message) replay.library.set_resign_message(*outcome.resign_message);
  if (outcome.win_condition) replay.library.set_win_condition(*outcome.win_condition);
  return replay;
}

TEST(ReplayPieces, JoinToTheWholeMessage) {
  const ReplayOutcome outcome{1, "gg", "resigned"};
  const MixedReplay replay = mixed_replay(outcome);
  const std::string expected = testing::deterministic_bytes(replay.library);
  // Guards the checks below: a replay that shrank would no longer fill several pieces, and the
  // test would pass without testing the joins.
  ASSERT_GT(expected.size(), 1500u * 1024);

  // The layout is measured before any piece is made and is handed to the encoder with the same
  // recorder and outcome. Its total must already be the exact size of the output.
  const ReplayLayout layout = measure_replay(replay.recorder, outcome);
  EXPECT_EQ(layout.total, expected.size());
  std::string joined;
  std::size_t pieces = 0;
  std::size_t largest = 0;
  const auto done =
      encode_replay_pieces(replay.recorder, outcome, layout, [&](std::span<const std::uint8_t> piece) {
        // The bytes are copied out during the call, so the test does not depend on the piece
        // staying valid after the sink returns.
        joined.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        ++pieces;
        largest = std::max(largest, piece.size());
        return FileResult<void>{};
      });
  ASSERT_TRUE(done) << done.error().text;
  // Compared inside EXPECT_TRUE, so a mismatch does not print two strings of over a megabyte.
  EXPECT_TRUE(joined == expected);
  EXPECT_GT(pieces, 4u);
  // Every piece is about one buffer, but the one large turn goes whole.
  EXPECT_GT(largest, 700u * 1024);
  EXPECT_LT(largest, 1024u * 1024);

  // The one-string encoder must agree with the pieces, byte for byte.
  const auto in_memory = encode_replay(replay.recorder, outcome);
  ASSERT_TRUE(in_memory);
  EXPECT_TRUE(*in_memory == expected);
}

TEST(ReplayPieces, AFailingSinkStopsTheEncodingWithItsError) {
  const ReplayOutcome outcome{};
  const MixedReplay replay = mixed_replay(outcome);
  int calls = 0;
  const auto done = encode_replay_pieces(replay.recorder, outcome, measure_replay(replay.recorder, outcome),
                                         [&](std::span<const std::uint8_t>) -> FileResult<void> {
                                           // The first piece is accepted and the second refused.
                                           // The same turns give more than four pieces in the test
                                           // above, so a count of exactly 2 at the end shows that
                                           // the encoder did not call the sink again after the
                                           // error.
                                           if (++calls == 2) return file_failure(FileError{"disk full"});
                                           return {};
                                         });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text, "disk full");
  EXPECT_EQ(calls, 2);
}

TEST(ReplayPieces, TheWrittenFileHoldsTheWholeMessage) {
  const ReplayOutcome outcome{0, std::nullopt, "core_destroyed"};
  const MixedReplay replay = mixed_replay(outcome);
  // The process id in the name keeps test processes that run side by side from writing the same
  // file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orlix_pieces_" + std::to_string(::getpid()) + ".replay26");
  const auto written = write_replay(replay.recorder, path.string(), outcome);
  ASSERT_TRUE(written) << written.error().text;
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator are needed: without them the line could be
  // parsed as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  EXPECT_TRUE(bytes == testing::deterministic_bytes(replay.library));
}

}  // namespace
}  // namespace orlix
