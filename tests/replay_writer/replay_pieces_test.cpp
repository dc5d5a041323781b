// The turn-by-turn replay writer against the encoding of the whole message in
// one buffer: the same bytes whatever the sizes of the turns and the pieces.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "replay/replay_writer.h"
#include "wire/wire_writer.h"

namespace orlix {
namespace {

// The Replay message sized and written in one go, as one buffer.
std::string whole_message(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  wire::WireSizer sizer;
  encode_replay(sizer, recorder, outcome);
  std::string bytes(sizer.size(), '\0');
  wire::WireWriter writer(reinterpret_cast<std::uint8_t*>(bytes.data()));
  encode_replay(writer, recorder, outcome);
  EXPECT_EQ(reinterpret_cast<char*>(writer.cursor()), bytes.data() + bytes.size());
  return bytes;
}

// Many small turns that fill several pieces, an empty turn, and one turn far
// larger than a piece.
ReplayRecorder mixed_recorder() {
  ReplayRecorder recorder({{Environment::Empty, Environment::OreTitanium}}, {{1, 1, Team::A}, {4, 1, Team::B}},
                          false);
  for (std::uint32_t turn = 0; turn < 600; ++turn) {
    recorder.new_turn();
    if (turn == 300) continue;
    for (std::uint32_t unit = 0; unit < 40; ++unit) {
      recorder.append(event::TurnRecord{"unit " + std::to_string(unit) + " says hello", unit, 0, false});
      recorder.append(event::HpChange{unit, -3});
    }
    if (turn == 450) recorder.append(event::TurnRecord{std::string(700 * 1024, 'x'), 9, 0, true});
  }
  return recorder;
}

TEST(ReplayPieces, JoinToTheWholeMessage) {
  const ReplayRecorder recorder = mixed_recorder();
  const ReplayOutcome outcome{1, "gg", "resigned"};
  const std::string expected = whole_message(recorder, outcome);
  ASSERT_GT(expected.size(), 1500u * 1024);

  const ReplayLayout layout = measure_replay(recorder, outcome);
  EXPECT_EQ(layout.total, expected.size());
  std::string joined;
  std::size_t pieces = 0;
  std::size_t largest = 0;
  const auto done = encode_replay_pieces(recorder, outcome, layout, [&](std::span<const std::uint8_t> piece) {
    joined.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    ++pieces;
    largest = std::max(largest, piece.size());
    return FileResult<void>{};
  });
  ASSERT_TRUE(done) << done.error().text;
  EXPECT_TRUE(joined == expected);
  EXPECT_GT(pieces, 4u);
  // Every piece is about one buffer, but the one large turn goes whole.
  EXPECT_GT(largest, 700u * 1024);
  EXPECT_LT(largest, 1024u * 1024);

  const auto in_memory = encode_replay(recorder, outcome);
  ASSERT_TRUE(in_memory);
  EXPECT_TRUE(*in_memory == expected);
}

TEST(ReplayPieces, AFailingSinkStopsTheEncodingWithItsError) {
  const ReplayRecorder recorder = mixed_recorder();
  const ReplayOutcome outcome{};
  int calls = 0;
  const auto done = encode_replay_pieces(recorder, outcome, measure_replay(recorder, outcome),
                                         [&](std::span<const std::uint8_t>) -> FileResult<void> {
                                           if (++calls == 2) return file_failure(FileError{"disk full"});
                                           return {};
                                         });
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().text, "disk full");
  EXPECT_EQ(calls, 2);
}

TEST(ReplayPieces, TheWrittenFileHoldsTheWholeMessage) {
  const ReplayRecorder recorder = mixed_recorder();
  const ReplayOutcome outcome{0, std::nullopt, "core_destroyed"};
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("orlix_pieces_" + std::to_string(::getpid()) + ".replay26");
  const auto written = write_replay(recorder, path.string(), outcome);
  ASSERT_TRUE(written) << written.error().text;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::filesystem::remove(path);
  EXPECT_TRUE(bytes == whole_message(recorder, outcome));
}

}  // namespace
}  // namespace orlix
