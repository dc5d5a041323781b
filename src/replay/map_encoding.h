#pragma once
// The map messages (Pos, TileRow, CorePosition, Map) as the replay writer
// encodes them; templates over wire::WireSizer and wire::WireWriter.

#include <cstdint>
#include <vector>

#include "game_map/environment_row.h"
#include "game_map/values.h"
#include "wire/wire_writer.h"

namespace orlix {

template <typename Out>
void encode_pos(Out& out, Pos pos) {
  out.int32(1, pos.x);
  out.int32(2, pos.y);
}

// `width` is the length of row 0 (0 without rows), `height` the number of
// rows; the cores carry ids 1, 2, ... in list order, the ids that the game
// gives them.
template <typename Out>
void encode_map(Out& out, const std::vector<EnvironmentRow>& rows,
                const std::vector<MapCore>& cores) {
  out.int32(1, rows.empty() ? 0 : static_cast<std::int32_t>(rows.front().size()));
  out.int32(2, static_cast<std::int32_t>(rows.size()));
  for (const auto& row : rows) {
    out.message(3, [&](auto& tile_row) { tile_row.packed_int32(1, row); });
  }
  std::int32_t id = 0;
  for (const MapCore& core : cores) {
    ++id;
    out.message(4, [&](auto& message) {
      message.int32(1, id);
      message.int32(2, static_cast<std::int32_t>(core.team));
      message.message(3, [&](auto& pos) { encode_pos(pos, Pos{core.x, core.y}); });
    });
  }
}

}  // namespace orlix
