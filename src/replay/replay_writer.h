#pragma once
// The replay writer: the event log and the result of a finished match, encoded
// as one Replay message and written to the replay path turn by turn. It is
// the one encoder of the Replay message, for the engine and the tests alike.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "replay/recorder/recorder.h"
#include "replay/replay_encoding.h"
#include "wire/file_error.h"

namespace orlix {

// The sizes of a replay's outer levels, measured in the one sizing pass: every
// event's payload is sized there and nowhere else, and the writer puts its
// length in front of it once it is written.
struct ReplayLayout {
  std::size_t map = 0;                 // the Map message
  std::vector<std::size_t> turns;      // each Turn message
  std::size_t total = 0;               // the whole Replay message
};
ReplayLayout measure_replay(const ReplayRecorder& recorder, const ReplayOutcome& outcome);

// The capacity test of the encoder: `required` bytes are to go into a buffer
// that holds `used` bytes already and can grow to PTRDIFF_MAX bytes.
FileResult<void> check_capacity(std::uint64_t required, std::uint64_t used);

// Encodes the replay of `layout` into one reused buffer and hands it to `put`
// in pieces of a few hundred kilobytes (or one turn, when a turn is larger).
// The pieces joined are the Replay message; the first error of `put` stops
// the encoding and is returned.
using ReplayPieceSink = std::function<FileResult<void>(std::span<const std::uint8_t>)>;
FileResult<void> encode_replay_pieces(const ReplayRecorder& recorder, const ReplayOutcome& outcome,
                                      const ReplayLayout& layout, const ReplayPieceSink& put);

// The whole replay file in memory. Fails only when the size exceeds what a
// buffer can hold.
FileResult<std::string> encode_replay(const ReplayRecorder& recorder, const ReplayOutcome& outcome);

// Sizes the replay, creates the missing folders above `path` and writes the
// file piece by piece (created, or truncated when it exists); memory beyond
// the event log is about one turn. Errors of the file system are the
// operating system's; a write that fails part way leaves a shortened file.
// The recorder is left unchanged.
FileResult<void> write_replay(const ReplayRecorder& recorder, const std::string& path,
                              const ReplayOutcome& outcome);

}  // namespace orlix
