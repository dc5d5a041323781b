/*
 * Decodes a map file through nested callbacks: read_fields_until hands each top-level field to
 * read_map_field, which picks a reader by field number, and the readers of nested messages do the
 * same through read_message. All of them advance one shared WireReader. A reader that returns
 * false ends the decoding, and decode_map_message then takes the error text from that WireReader.
 * Unknown field numbers are skipped.
 */
#include "map_loader/map_message.h"

#include "wire/wire_reader.h"

namespace orlix {
namespace {

using wire::WireReader;
using wire::WireType;

bool read_pos(WireReader& in, PosMessage& pos, WireType type, int depth_left) {
  return wire::read_message(in, type, depth_left, [&](std::uint32_t field, WireType t, int depth) {
    switch (field) {
      case 1: return in.within("Pos.x", wire::read_int32_field(in, t, pos.x));
      case 2: return in.within("Pos.y", wire::read_int32_field(in, t, pos.y));
      default: return in.skip_field(field, t, depth);
    }
  });
}

// `tiles` is packed (one block of varints) or unpacked (one varint per key),
// or a mix of both, always appended in the order read.
bool read_tiles(WireReader& in, std::vector<std::int32_t>& tiles, WireType type) {
  if (type == WireType::Varint) {
    std::int32_t value = 0;
    if (!in.read_int32(value)) return false;
    tiles.push_back(value);
    return true;
  }
  if (type != WireType::LengthDelimited) return in.fail_wire_type(type, WireType::Varint);
  std::size_t end = 0;
  if (!in.read_length(end)) return false;
  // The prefix has been checked against the data left, and every value takes
  // at least one byte, so this reserves no more than the file holds.
  if (tiles.empty()) tiles.reserve(end - in.offset());
  while (in.offset() < end) {
    std::int32_t value = 0;
    if (!in.read_int32(value)) return false;
    tiles.push_back(value);
  }
  // The loop only checks where a value starts, so the last one may run past the block. With end at
  // 10, a two-byte value starting at 9 leaves the offset at 11; accepting it would swallow the
  // first byte of the next field.
  if (in.offset() != end) return in.fail("delimited length exceeded");
  return true;
}

bool read_tile_row(WireReader& in, TileRowMessage& row, WireType type, int depth_left) {
  return wire::read_message(in, type, depth_left, [&](std::uint32_t field, WireType t, int depth) {
    if (field == 1) return in.within("TileRow.tiles", read_tiles(in, row.tiles, t));
    return in.skip_field(field, t, depth);
  });
}

bool read_core(WireReader& in, CorePositionMessage& core, WireType type, int depth_left) {
  return wire::read_message(in, type, depth_left, [&](std::uint32_t field, WireType t, int depth) {
    switch (field) {
      case 1: return in.within("CorePosition.id", wire::read_int32_field(in, t, core.id));
      case 2: return in.within("CorePosition.team", wire::read_int32_field(in, t, core.team));
      // A first position of x 3, y 4 followed by one with only y 7 gives 3, 7, because emplace
      // runs only when no position is there yet.
      case 3: {
        // A position given twice is merged field by field.
        PosMessage& pos = core.position ? *core.position : core.position.emplace();
        return in.within("CorePosition.position", read_pos(in, pos, t, depth));
      }
      default: return in.skip_field(field, t, depth);
    }
  });
}

bool read_map_field(WireReader& in, MapMessage& map, std::uint32_t field, WireType type,
                    int depth_left) {
  switch (field) {
    case 1: return in.within("Map.width", wire::read_int32_field(in, type, map.width));
    case 2: return in.within("Map.height", wire::read_int32_field(in, type, map.height));
    // The row is appended before it is read, so rows stand in file order and an empty row message
    // still counts as a row. A failed read leaves a partial row, which is dropped with the whole
    // map.
    case 3: return in.within("Map.rows", read_tile_row(in, map.rows.emplace_back(), type, depth_left));
    case 4: return in.within("Map.cores", read_core(in, map.cores.emplace_back(), type, depth_left));
    default: return in.skip_field(field, type, depth_left);
  }
}

}  // namespace

FileResult<MapMessage> decode_map_message(std::span<const std::uint8_t> bytes) {
  MapMessage map;
  WireReader in(bytes);
  const bool ok = wire::read_fields_until(
      in, bytes.size(), wire::kRecursionLimit,
      [&](std::uint32_t field, WireType type, int depth) {
        return read_map_field(in, map, field, type, depth);
      });
  if (ok) return map;
  return file_failure(FileError{in.error().text()});
}

}  // namespace orlix
