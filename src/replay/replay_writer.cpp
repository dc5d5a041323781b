#include "replay/replay_writer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
  // The bytes up to `end` are written.
  void wrote(const std::uint8_t* end) { used_ = static_cast<std::size_t>(end - bytes_.data()); }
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

// The most bytes that the two heads in front of an event's payload take.
constexpr std::size_t kEventHeadsRoom =
    WireSizer::delimited_head_size(kTurnEventField, SIZE_MAX) +
    WireSizer::delimited_head_size(*std::ranges::max_element(kEventMember), SIZE_MAX);

// Writes one event of a turn at `at` and returns where it ends. The payload
// is written first, kEventHeadsRoom bytes on; once its size is known, its two
// heads go in front of it and it is moved back behind them. So the writer
// sizes no event: measure_replay alone has.
std::uint8_t* write_event(std::uint8_t* at, const RecorderEvent& event) {
  std::uint8_t* const payload_at = at + kEventHeadsRoom;
  WireWriter payload(payload_at);
  encode_event_payload(payload, event);
  const auto size = static_cast<std::size_t>(payload.cursor() - payload_at);
  const std::uint32_t member = kEventMember[event.index()];
  WireWriter heads(at);
  heads.put_delimited_head(kTurnEventField, WireSizer::delimited_head_size(member, size) + size);
  heads.put_delimited_head(member, size);
  std::memmove(heads.cursor(), payload_at, size);
  return heads.cursor() + size;
}

FileResult<void> put_turn(PieceBuffer& buffer, const std::vector<RecorderEvent>& events, std::size_t size) {
  const std::size_t head = WireSizer::delimited_head_size(kReplayTurnField, size);
  // The last payload is written up to kEventHeadsRoom bytes past its place.
  auto room = buffer.room(head + size + kEventHeadsRoom);
  if (!room) return file_failure(std::move(room.error()));
  WireWriter writer(*room);
  writer.put_delimited_head(kReplayTurnField, size);
  std::uint8_t* const start = writer.cursor();
  std::uint8_t* end = start;
  for (const RecorderEvent& event : events) end = write_event(end, event);
  if (static_cast<std::size_t>(end - start) != size) {
    fault("replay turn written in {} bytes, sized {}", static_cast<std::size_t>(end - start), size);
  }
  buffer.wrote(end);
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
    std::size_t size = 0;
    for (const RecorderEvent& event : turn) {
      const std::size_t payload = WireSizer::size_of([&](auto& out) { encode_event_payload(out, event); });
      size += event_in_turn_size(kEventMember[event.index()], payload);
    }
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
  {
    auto room = buffer.room(WireSizer::delimited_head_size(kReplayMapField, layout.map) + layout.map);
    if (!room) return file_failure(std::move(room.error()));
    WireWriter writer(*room);
    writer.sized_message(kReplayMapField, layout.map,
                         [&](auto& map) { encode_map(map, recorder.map_rows(), recorder.map_cores()); });
    buffer.wrote(writer.cursor());
  }
  for (std::size_t i = 0; i < turns.size(); ++i) {
    if (auto done = put_turn(buffer, turns[i], layout.turns[i]); !done) return done;
  }
  auto room = buffer.room(layout.total - buffer.total());
  if (!room) return file_failure(std::move(room.error()));
  WireWriter writer(*room);
  encode_outcome(writer, outcome);
  buffer.wrote(writer.cursor());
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
