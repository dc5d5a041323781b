#include "replay/replay_writer.h"

#include <cstddef>
#include <cstdint>

#include "game/fault.h"
#include "replay/file_output.h"
#include "replay/wire_writer.h"

namespace orlix {

std::optional<FileError> check_capacity(std::uint64_t required, std::uint64_t used) {
  constexpr auto kLargest = static_cast<std::uint64_t>(PTRDIFF_MAX);
  const std::uint64_t remaining = used >= kLargest ? 0 : kLargest - used;
  if (required <= remaining) return std::nullopt;
  return FileError{"failed to encode Protobuf message; insufficient buffer capacity (required: " +
                   std::to_string(required) + ", remaining: " + std::to_string(remaining) + ")"};
}

std::expected<std::string, FileError> encode_replay(const ReplayRecorder& recorder,
                                                    const ReplayOutcome& outcome) {
  wire::WireSizer sizer;
  encode_replay(sizer, recorder, outcome);
  const std::size_t size = sizer.size();
  if (auto error = check_capacity(size, 0)) return std::unexpected(std::move(*error));

  std::string bytes;
  bytes.resize_and_overwrite(size, [&](char* data, std::size_t) {
    wire::WireWriter writer(reinterpret_cast<std::uint8_t*>(data));
    encode_replay(writer, recorder, outcome);
    return static_cast<std::size_t>(reinterpret_cast<char*>(writer.cursor()) - data);
  });
  if (bytes.size() != size) fault("replay encoder wrote {} bytes, sized {}", bytes.size(), size);
  return bytes;
}

std::expected<void, FileError> write_replay(const ReplayRecorder& recorder, const std::string& path,
                                            std::uint8_t winner,
                                            std::optional<std::string> resign_message,
                                            std::optional<std::string> win_condition) {
  const ReplayOutcome outcome{winner, std::move(resign_message), std::move(win_condition)};
  auto bytes = encode_replay(recorder, outcome);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  if (auto error = check_path(path)) return std::unexpected(std::move(*error));
  if (auto error = create_parent_folders(path)) return std::unexpected(std::move(*error));
  if (auto error = write_whole_file(path, *bytes)) return std::unexpected(std::move(*error));
  return {};
}

}  // namespace orlix
