// How the map decoder reads valid input: packed and unpacked tiles, low 32
// bits of int32 varints, field order, repeated fields, merged positions and
// unknown fields of every wire type.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "map_bytes.h"
#include "map_loader/map_message.h"

namespace orlix::testing {
namespace {

// A failed decode is recorded and an empty message returned, so the caller keeps running; it must
// assert the sizes before it indexes rows or cores. The error text is asked for only when the
// check fails.
MapMessage decoded(const Bytes& bytes) {
  auto map = decode_map_message(bytes);
  EXPECT_TRUE(map) << map.error().text;
  return map ? std::move(*map) : MapMessage{};
}

// Reduces the row messages to plain numbers, so that a test can compare all rows with one nested
// list.
std::vector<std::vector<std::int32_t>> rows_of(const MapMessage& map) {
  std::vector<std::vector<std::int32_t>> rows;
  for (const TileRowMessage& row : map.rows) rows.push_back(row.tiles);
  return rows;
}

TEST(MapDecodeRules, PackedUnpackedAndMixedTilesGiveTheSameRow) {
  // Tiles are collected in the order they are read, whatever their form. The third form adds 0 and
  // 1 from a block, a single 2, nothing from an empty block, then 3 and 0 from another block.
  const std::vector<std::int32_t> expected{0, 1, 2, 3, 0};
  const Bytes forms[] = {
      map_row(packed(1, {0, 1, 2, 3, 0})),
      map_row(cat({int32_field(1, 0), int32_field(1, 1), int32_field(1, 2), int32_field(1, 3),
                   int32_field(1, 0)})),
      map_row(cat({packed(1, {0, 1}), int32_field(1, 2), packed(1, {}), packed(1, {3, 0})})),
      map_row(cat({int32_field(1, 0), packed(1, {1, 2}), int32_field(1, 3), int32_field(1, 0)})),
  };
  for (const Bytes& form : forms) {
    EXPECT_EQ(rows_of(decoded(form)), (std::vector<std::vector<std::int32_t>>{expected})) << hex_of(form);
  }
}

TEST(MapDecodeRules, Int32KeepsTheLowThirtyTwoBits) {
  // A varint may carry 64 bits, of which the upper half is dropped: 2^32 + 2 leaves 2, and 2^31
  // leaves only the sign bit, which is INT32_MIN. A negative int32 is extended to 64 bits before
  // it is written, so -1 takes ten bytes, nine 0xff and a 0x01, as the third case spells out.
  struct Case {
    const char* name;
    Bytes tile;
    std::int32_t expected;
  } cases[] = {
      {"2^32 + 2", varint((1ull << 32) + 2), 2},
      {"minus one in ten bytes", int32_varint(-1), -1},
      {"tenth byte 1", cat({Bytes(9, 0xff), raw({0x01})}), -1},
      {"2^31", varint(1ull << 31), INT32_MIN},
      {"over-long zero", raw({0x80, 0x80, 0x00}), 0},
  };
  for (const Case& c : cases) {
    // Each varint goes in twice, as a packed block of one value and as a single value behind its
    // own key, because both ways must cut it alike.
    const MapMessage packed_form = decoded(map_row(delimited(1, c.tile)));
    const MapMessage unpacked_form = decoded(map_row(cat({key(1, kVarint), c.tile})));
    ASSERT_EQ(packed_form.rows.size(), 1u) << c.name;
    EXPECT_EQ(packed_form.rows[0].tiles, std::vector<std::int32_t>{c.expected}) << c.name;
    EXPECT_EQ(unpacked_form.rows[0].tiles, std::vector<std::int32_t>{c.expected}) << c.name;
  }
}

// Height comes before width, and rows and cores are interleaved, yet each list keeps its own order
// of arrival. The row without tiles must stay as an empty entry; dropping it would change the
// number of rows.
TEST(MapDecodeRules, FieldsInAnyOrderAndRepeatedElementsInTheirOrder) {
  const MapMessage map = decoded(cat({
      core_at(1, 5, 6),
      int32_field(2, 9),
      map_row(packed(1, {1})),
      core_at(0, 7, 8),
      int32_field(1, 4),
      map_row(packed(1, {2, 2})),
      map_row({}),
  }));
  EXPECT_EQ(map.width, 4);
  EXPECT_EQ(map.height, 9);
  EXPECT_EQ(rows_of(map), (std::vector<std::vector<std::int32_t>>{{1}, {2, 2}, {}}));
  ASSERT_EQ(map.cores.size(), 2u);
  EXPECT_EQ(map.cores[0].team, 1);
  EXPECT_EQ(map.cores[0].position->x, 5);
  EXPECT_EQ(map.cores[1].team, 0);
  EXPECT_EQ(map.cores[1].position->y, 8);
}

// For a field that holds one value the last one read wins: width goes from 3 to 7, and x from 9 to
// -4. The two team values have an id between them, so repeats need not be neighbours.
TEST(MapDecodeRules, RepeatedScalarsKeepTheLastValue) {
  const MapMessage map = decoded(cat({
      int32_field(1, 3), int32_field(1, 7),
      map_core(cat({int32_field(2, 5), int32_field(1, 2), int32_field(2, 1),
                    core_position(cat({int32_field(1, 9), int32_field(1, -4)}))})),
  }));
  EXPECT_EQ(map.width, 7);
  ASSERT_EQ(map.cores.size(), 1u);
  EXPECT_EQ(map.cores[0].team, 1);
  EXPECT_EQ(map.cores[0].id, 2);
  EXPECT_EQ(map.cores[0].position->x, -4);
}

// A second position does not replace the first; it overwrites only the fields it carries. In the
// second case y goes from 9 to 4 while x stays 3, even with a team field between the two, and an
// empty second position changes nothing.
TEST(MapDecodeRules, PositionsGivenTwiceAreMergedFieldByField) {
  struct Case {
    const char* name;
    Bytes core;
    std::int32_t x, y;
  } cases[] = {
      {"x then y", cat({core_position(int32_field(1, 3)), core_position(int32_field(2, 4))}), 3, 4},
      {"later field wins", cat({core_position(cat({int32_field(1, 3), int32_field(2, 9)})),
                                 int32_field(2, 1), core_position(int32_field(2, 4))}),
       3, 4},
      {"empty second", cat({core_position(cat({int32_field(1, 3), int32_field(2, 9)})), core_position({})}),
       3, 9},
  };
  for (const Case& c : cases) {
    const MapMessage map = decoded(map_core(c.core));
    ASSERT_EQ(map.cores.size(), 1u) << c.name;
    ASSERT_TRUE(map.cores[0].position) << c.name;
    EXPECT_EQ(map.cores[0].position->x, c.x) << c.name;
    EXPECT_EQ(map.cores[0].position->y, c.y) << c.name;
  }
}

// A core without a position must stay distinct from one whose position has no fields. The second
// reads as (0, 0), since absent numbers are 0, and only the presence flag tells the two apart.
TEST(MapDecodeRules, PositionPresenceIsKept) {
  const MapMessage map = decoded(cat({map_core(int32_field(2, 1)), map_core(core_position({}))}));
  ASSERT_EQ(map.cores.size(), 2u);
  EXPECT_FALSE(map.cores[0].position);
  ASSERT_TRUE(map.cores[1].position);
  EXPECT_EQ(map.cores[1].position->x, 0);
  EXPECT_EQ(map.cores[1].position->y, 0);
}

// Unknown fields of each wire type at each level, groups with nested groups
// and known field numbers inside them included.
TEST(MapDecodeRules, UnknownFieldsAreSkippedByWireType) {
  // The contents of an unknown field must not be read as known ones. The payload 08 80 01 would be
  // a width of 128, and field 3 inside the group holds a 0x00 that would be an invalid tag in a
  // row. The largest field number is 2^29 - 1, which times 8 still fits the 32 bits of a key.
  const Bytes unknown = cat({
      int32_field(15, -1),
      cat({key(16, kFixed64), Bytes(8, 0xff)}),
      delimited(17, raw({0x08, 0x80, 0x01})),
      cat({key(18, kFixed32), Bytes(4, 0x0a)}),
      cat({key(19, kStartGroup), int32_field(1, 4), key(20, kStartGroup), delimited(3, raw({0x00})),
           key(20, kEndGroup), cat({key(2, kFixed32), Bytes(4, 0)}), key(19, kEndGroup)}),
      cat({key(536870911, kVarint), raw({0x01})}),  // the largest field number
  });
  // The same block stands at map, row, core and position level, before, between and after known
  // fields, so each skip has to end exactly at the next key. The tiles on both sides of it still
  // join into one row, 1, 2, 3.
  const MapMessage map = decoded(cat({
      unknown,
      map_row(cat({unknown, packed(1, {1, 2}), unknown, int32_field(1, 3)})),
      unknown,
      map_core(cat({unknown, int32_field(2, 1), core_position(cat({unknown, int32_field(1, 6), unknown})),
                    unknown})),
  }));
  EXPECT_EQ(rows_of(map), (std::vector<std::vector<std::int32_t>>{{1, 2, 3}}));
  ASSERT_EQ(map.cores.size(), 1u);
  EXPECT_EQ(map.cores[0].team, 1);
  EXPECT_EQ(map.cores[0].position->x, 6);
}

// A Protobuf message without any fields is valid, so zero bytes are no decode error. A caller that
// needs a usable map has to check the sizes itself.
TEST(MapDecodeRules, EmptyInputIsAnEmptyMap) {
  const MapMessage map = decoded({});
  EXPECT_EQ(map.width, 0);
  EXPECT_EQ(map.height, 0);
  EXPECT_TRUE(map.rows.empty());
  EXPECT_TRUE(map.cores.empty());
}

}  // namespace
}  // namespace orlix::testing
