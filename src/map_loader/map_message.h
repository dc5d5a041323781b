#pragma once
// The four messages of a map file as they stand on the wire, before any check,
// and their decoder.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "wire/file_error.h"

namespace orlix {

struct PosMessage {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

struct TileRowMessage {
  std::vector<std::int32_t> tiles;
};

struct CorePositionMessage {
  std::int32_t id = 0;
  std::int32_t team = 0;
  std::optional<PosMessage> position;  // absent unless the field was given
};

struct MapMessage {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<TileRowMessage> rows;
  std::vector<CorePositionMessage> cores;
};

// Decodes `bytes` as exactly one Map message, or gives the decode error.
FileResult<MapMessage> decode_map_message(std::span<const std::uint8_t> bytes);

}  // namespace orlix
