#pragma once
// The replay writer: the event log and the result of a finished match, encoded
// as one Replay message and written to the replay path.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "map_loader/file_error.h"
#include "replay/recorder/recorder.h"
#include "replay/replay_encoding.h"

namespace orlix {

// The whole replay file: sized first, then encoded straight into one buffer of
// exactly that size. Fails only when the size exceeds what a buffer can hold.
std::expected<std::string, FileError> encode_replay(const ReplayRecorder& recorder,
                                                    const ReplayOutcome& outcome);

// The capacity test of the encoder: `required` bytes are to go into a buffer
// that holds `used` bytes already and can grow to PTRDIFF_MAX bytes.
std::optional<FileError> check_capacity(std::uint64_t required, std::uint64_t used);

// Encodes the replay, creates the missing folders above `path` and writes the
// file in one call (created, or truncated when it exists). `winner` is a team
// code, 2 for no winner. Errors of the file system are the operating
// system's; the recorder is left unchanged.
std::expected<void, FileError> write_replay(const ReplayRecorder& recorder, const std::string& path,
                                            std::uint8_t winner,
                                            std::optional<std::string> resign_message,
                                            std::optional<std::string> win_condition);

}  // namespace orlix
