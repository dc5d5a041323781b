#include "map_loader/map_reader.h"

#include "map_loader/file_input.h"
#include "map_loader/map_message.h"

namespace orlix {

std::expected<LoadedMap, FileError> map_from_bytes(std::span<const std::uint8_t> bytes) {
  MapMessage message;
  if (auto error = decode_map_message(bytes, message)) return std::unexpected(std::move(*error));
  LoadedMap map;
  if (auto error = convert_map(message, map)) return std::unexpected(std::move(*error));
  return map;
}

std::expected<LoadedMap, FileError> load_map(const std::string& path) {
  auto bytes = read_whole_file(path);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  return map_from_bytes(*bytes);
}

}  // namespace orlix
