#pragma once
// Builders for the messages of a map file, on top of the wire byte helpers.

#include "support/wire_bytes.h"

namespace orlix::testing {

inline Bytes map_row(const Bytes& content) { return delimited(3, content); }
inline Bytes map_core(const Bytes& content) { return delimited(4, content); }
inline Bytes core_position(const Bytes& content) { return delimited(3, content); }

// A core with its team and position, as any map tool would write it.
inline Bytes core_at(std::int32_t team, std::int32_t x, std::int32_t y) {
  return map_core(cat({int32_field(2, team), core_position(cat({int32_field(1, x), int32_field(2, y)}))}));
}

// Groups of field 5 nested `depth` levels deep, around `inside`.
inline Bytes nested_groups(int depth, const Bytes& inside = {}) {
  Bytes out;
  for (int i = 0; i < depth; ++i) {
    const Bytes start = key(5, kStartGroup);
    out.insert(out.end(), start.begin(), start.end());
  }
  out.insert(out.end(), inside.begin(), inside.end());
  for (int i = 0; i < depth; ++i) {
    const Bytes end = key(5, kEndGroup);
    out.insert(out.end(), end.begin(), end.end());
  }
  return out;
}

}  // namespace orlix::testing
