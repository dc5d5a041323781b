#include "replay/replay_writer.h"

#include <cstddef>
#include <cstdint>

#include "game/fault.h"
#include "replay/file_output.h"
#include "wire/wire_writer.h"

namespace orlix {

namespace {

using wire::WireSizer;
using wire::WireWriter;

// Pieces are handed on once they pass this size.
constexpr std::size_t kPieceBytes = 256 * 1024;

// One buffer for the whole replay, filled and emptied piece by piece.
class PieceBuffer {
 public:
  explicit PieceBuffer(const ReplayPieceSink& put) : put_(put) {}

  // Room for `size` more bytes; hands on what is there first when the piece
  // is full.
  FileResult<std::uint8_t*> room(std::size_t size) {
    if (used_ > 0 && used_ + size > kPieceBytes) {
      if (auto sent = flush(); !sent) return file_failure(std::move(sent.error()));
    }
    if (used_ + size > bytes_.size()) bytes_.resize(used_ + size);
    return bytes_.data() + used_;
  }
  void wrote(const WireWriter& writer) { used_ = static_cast<std::size_t>(writer.cursor() - bytes_.data()); }
  FileResult<void> flush() {
    if (used_ == 0) return {};
    auto sent = put_({bytes_.data(), used_});
    total_ += used_;
    used_ = 0;
    return sent;
  }
  std::size_t total() const { return total_ + used_; }

 private:
  const ReplayPieceSink& put_;
  std::vector<std::uint8_t> bytes_;
  std::size_t used_ = 0;
  std::size_t total_ = 0;
};

template <typename Body>
FileResult<void> put_message(PieceBuffer& buffer, std::uint32_t field, std::size_t size, Body&& body) {
  auto room = buffer.room(WireSizer::delimited_head_size(field, size) + size);
  if (!room) return file_failure(std::move(room.error()));
  WireWriter writer(*room);
  writer.sized_message(field, size, body);
  buffer.wrote(writer);
  return {};
}

}  // namespace

ReplayLayout measure_replay(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  ReplayLayout layout;
  layout.map = WireSizer::size_of(
      [&](auto& map) { encode_map(map, recorder.map_rows(), recorder.map_cores()); });
  layout.total = WireSizer::delimited_head_size(kReplayMapField, layout.map) + layout.map;
  layout.turns.reserve(recorder.turns().size());
  for (const auto& turn : recorder.turns()) {
    const std::size_t size = WireSizer::size_of([&](auto& out) { encode_turn(out, turn); });
    layout.turns.push_back(size);
    layout.total += WireSizer::delimited_head_size(kReplayTurnField, size) + size;
  }
  layout.total += WireSizer::size_of([&](auto& out) { encode_outcome(out, outcome); });
  return layout;
}

FileResult<void> check_capacity(std::uint64_t required, std::uint64_t used) {
  constexpr auto kLargest = static_cast<std::uint64_t>(PTRDIFF_MAX);
  const std::uint64_t remaining = used >= kLargest ? 0 : kLargest - used;
  if (required <= remaining) return {};
  return file_failure(
      FileError{"failed to encode Protobuf message; insufficient buffer capacity (required: " +
                std::to_string(required) + ", remaining: " + std::to_string(remaining) + ")"});
}

FileResult<void> encode_replay_pieces(const ReplayRecorder& recorder, const ReplayOutcome& outcome,
                                      const ReplayLayout& layout, const ReplayPieceSink& put) {
  const auto& turns = recorder.turns();
  if (layout.turns.size() != turns.size()) fault("replay layout of {} turns for {} turns", layout.turns.size(), turns.size());
  PieceBuffer buffer(put);
  if (auto done = put_message(buffer, kReplayMapField, layout.map,
                              [&](auto& map) { encode_map(map, recorder.map_rows(), recorder.map_cores()); });
      !done) {
    return done;
  }
  // Each event's payload is measured once per turn into a reused list; the
  // event's own size follows from it, so neither level is measured again.
  std::vector<std::size_t> payload_sizes;
  for (std::size_t i = 0; i < turns.size(); ++i) {
    payload_sizes.clear();
    for (const RecorderEvent& event : turns[i]) {
      payload_sizes.push_back(WireSizer::size_of([&](auto& payload) { encode_event_payload(payload, event); }));
    }
    auto done = put_message(buffer, kReplayTurnField, layout.turns[i], [&](auto& turn) {
      for (std::size_t j = 0; j < turns[i].size(); ++j) {
        const RecorderEvent& event = turns[i][j];
        const std::uint32_t member = kEventMember[event.index()];
        const std::size_t payload = payload_sizes[j];
        turn.sized_message(kTurnEventField, WireSizer::delimited_head_size(member, payload) + payload,
                           [&](auto& message) {
                             message.sized_message(member, payload, [&](auto& out) { encode_event_payload(out, event); });
                           });
      }
    });
    if (!done) return done;
  }
  auto room = buffer.room(layout.total - buffer.total());
  if (!room) return file_failure(std::move(room.error()));
  WireWriter writer(*room);
  encode_outcome(writer, outcome);
  buffer.wrote(writer);
  if (buffer.total() != layout.total) {
    fault("replay encoder wrote {} bytes, sized {}", buffer.total(), layout.total);
  }
  return buffer.flush();
}

FileResult<std::string> encode_replay(const ReplayRecorder& recorder, const ReplayOutcome& outcome) {
  const ReplayLayout layout = measure_replay(recorder, outcome);
  if (auto fits = check_capacity(layout.total, 0); !fits) return file_failure(std::move(fits.error()));
  std::string bytes;
  bytes.reserve(layout.total);
  auto done = encode_replay_pieces(recorder, outcome, layout, [&](std::span<const std::uint8_t> piece) {
    bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
    return FileResult<void>{};
  });
  if (!done) return file_failure(std::move(done.error()));
  return bytes;
}

FileResult<void> write_replay(const ReplayRecorder& recorder, const std::string& path,
                              const ReplayOutcome& outcome) {
  const ReplayLayout layout = measure_replay(recorder, outcome);
  // In this order, each only after the one before it passed.
  if (auto fits = check_capacity(layout.total, 0); !fits) return fits;
  if (auto valid = check_path(path); !valid) return valid;
  if (auto folders = create_parent_folders(path); !folders) return folders;
  auto file = OutputFile::create(path);
  if (!file) return file_failure(std::move(file.error()));
  auto written = encode_replay_pieces(recorder, outcome, layout, [&](std::span<const std::uint8_t> piece) {
    return file->write(piece);
  });
  if (!written) return written;
  return file->close();
}

}  // namespace orlix
