// Every decode error of the map decoder, reached by a crafted input, with its
// exact text and the path of known fields from the innermost outwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "map_bytes.h"
#include "map_loader/map_message.h"

namespace orlix::testing {
namespace {

// Kept apart so that the cases show only the field path and the reason.
const std::string kPrefix = "failed to decode Protobuf message: ";

// Success also gives a text, "decoded", so one comparison covers both outcomes; the recursion test
// mixes the two.
std::string decode_text(const Bytes& bytes) {
  const auto map = decode_map_message(bytes);
  return map ? "decoded" : map.error().text;
}

struct ErrorCase {
  const char* name;
  Bytes input;
  std::string expected;  // after the prefix
};

// Meant for failing inputs only: the prefix goes before each expected text, so an input that
// decodes cannot match.
void expect_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    EXPECT_EQ(decode_text(c.input), kPrefix + c.expected) << c.name;
  }
}

// A varint carries seven bits a byte, and a set high bit promises another byte. Nine bytes hold 63
// of the 64 bits, so the tenth may only be 0 or 1; 0x02 there, a further continuation or an
// eleventh byte is refused. A key that is cut off names no field yet, hence the bare text. Behind
// 0x08, field 1, the error names width, and behind 0x10, field 2, it names height.
TEST(MapDecodeErrors, InvalidVarint) {
  // In the nested case 0x22 opens a core of 4 bytes, 0x1a a position of 2, and 0x08 starts x,
  // whose 0x80 promises a byte that is not there. The path therefore runs from Pos.x out to
  // Map.cores. An open group at the end fails the same way, because the decoder wants another key
  // and finds no byte.
  expect_errors({
      {"key cut off", raw({0x80}), "invalid varint"},
      {"value cut off", raw({0x08, 0xff}), "Map.width: invalid varint"},
      {"eleven bytes", cat({raw({0x10}), Bytes(10, 0xff), raw({0x01})}), "Map.height: invalid varint"},
      {"tenth byte above 1", cat({raw({0x08}), Bytes(9, 0xff), raw({0x02})}), "Map.width: invalid varint"},
      {"tenth byte continues", cat({raw({0x08}), Bytes(10, 0x80)}), "Map.width: invalid varint"},
      {"innermost field first", raw({0x22, 0x04, 0x1a, 0x02, 0x08, 0x80}),
       "Pos.x: CorePosition.position: Map.cores: invalid varint"},
      {"tile cut off", map_row(raw({0x08, 0x80})), "TileRow.tiles: Map.rows: invalid varint"},
      {"group open at the end", key(5, kStartGroup), "invalid varint"},
  });
}

// A key is the field number times 8 plus the wire type, and it must fit in 32 bits. The size is
// checked first, then the wire type, then tag 0: the largest key also ends in wire type 7 but is
// reported for its size, and tag 0 with wire type 7 is reported for the wire type.
TEST(MapDecodeErrors, BadKeys) {
  expect_errors({
      {"key of 2^32", varint(1ull << 32), "invalid key value: 4294967296"},
      {"largest key", varint(UINT64_MAX), "invalid key value: 18446744073709551615"},
      {"wire type 6", key(1, 6), "invalid wire type value: 6"},
      {"wire type 7 before tag 0", key(0, 7), "invalid wire type value: 7"},
      {"tag 0", raw({0x00}), "invalid tag value: 0"},
      {"tag 0 length-delimited", key(0, kDelimited), "invalid tag value: 0"},
      {"inside a row", map_row(raw({0x00})), "Map.rows: invalid tag value: 0"},
      {"inside a position", map_core(core_position(key(1, 7))),
       "CorePosition.position: Map.cores: invalid wire type value: 7"},
  });
}

// The wire type is checked before the value is read, so a lone start or end group key is enough to
// fail. For tiles the text names Varint as expected, although a length-delimited block of packed
// tiles is accepted as well.
TEST(MapDecodeErrors, KnownFieldWithAnotherWireType) {
  expect_errors({
      {"width", delimited(1, {}), "Map.width: invalid wire type: LengthDelimited (expected Varint)"},
      {"height", cat({key(2, kFixed32), Bytes(4, 0)}),
       "Map.height: invalid wire type: ThirtyTwoBit (expected Varint)"},
      {"rows", int32_field(3, 0), "Map.rows: invalid wire type: Varint (expected LengthDelimited)"},
      {"cores", cat({key(4, kFixed32), Bytes(4, 0)}),
       "Map.cores: invalid wire type: ThirtyTwoBit (expected LengthDelimited)"},
      {"tiles fixed64", map_row(cat({key(1, kFixed64), Bytes(8, 0)})),
       "TileRow.tiles: Map.rows: invalid wire type: SixtyFourBit (expected Varint)"},
      {"tiles start group", map_row(key(1, kStartGroup)),
       "TileRow.tiles: Map.rows: invalid wire type: StartGroup (expected Varint)"},
      {"id", map_core(cat({key(1, kFixed64), Bytes(8, 0)})),
       "CorePosition.id: Map.cores: invalid wire type: SixtyFourBit (expected Varint)"},
      {"team end group", map_core(key(2, kEndGroup)),
       "CorePosition.team: Map.cores: invalid wire type: EndGroup (expected Varint)"},
      {"position", map_core(int32_field(3, 1)),
       "CorePosition.position: Map.cores: invalid wire type: Varint (expected LengthDelimited)"},
      {"pos y", map_core(core_position(delimited(2, {}))),
       "Pos.y: CorePosition.position: Map.cores: invalid wire type: LengthDelimited (expected Varint)"},
  });
}

// Underflow means that the whole input has too few bytes left, whatever the enclosing message
// announced. The bytes 1a 05 08 announce a row of five bytes with one remaining. The length of
// 2^62 has to be compared with what remains before any room is taken for it. Unknown fields add no
// name to the path, so at the top level the text stands alone.
TEST(MapDecodeErrors, BufferUnderflow) {
  expect_errors({
      {"last row announces more than remains",
       cat({map_row(packed(1, {1, 2})), raw({0x1a, 0x05, 0x08})}), "Map.rows: buffer underflow"},
      {"huge prefix fails at once", cat({key(3, kDelimited), varint(1ull << 62)}), "Map.rows: buffer underflow"},
      {"packed tiles beyond the data", raw({0x1a, 0x02, 0x0a, 0x05}), "TileRow.tiles: Map.rows: buffer underflow"},
      {"unknown fixed64", cat({key(9, kFixed64), Bytes(7, 0)}), "buffer underflow"},
      {"unknown fixed32", cat({key(9, kFixed32), Bytes(3, 0)}), "buffer underflow"},
      {"unknown length-delimited", cat({key(9, kDelimited), varint(3), Bytes(2, 0)}), "buffer underflow"},
      {"unknown fixed32 in a position", raw({0x22, 0x04, 0x1a, 0x02, 0x3d, 0x00}),
       "CorePosition.position: Map.cores: buffer underflow"},
  });
}

// Here the bytes exist in the input but lie past the end of the enclosing message. In 1a 01 08 01
// the row is one byte long and holds just the key 08, so the value 01 comes from beyond it. The
// path names the message that was overrun, Map.rows, and not the field that ran over. For the
// packed block the overrun part is the tiles field itself, so TileRow.tiles is named.
TEST(MapDecodeErrors, DelimitedLengthExceeded) {
  expect_errors({
      {"tile value beyond its row", raw({0x1a, 0x01, 0x08, 0x01}), "Map.rows: delimited length exceeded"},
      {"packed varint beyond its block", raw({0x1a, 0x04, 0x0a, 0x01, 0x80, 0x01}),
       "TileRow.tiles: Map.rows: delimited length exceeded"},
      {"position field beyond the position", raw({0x22, 0x04, 0x1a, 0x01, 0x08, 0x05}),
       "CorePosition.position: Map.cores: delimited length exceeded"},
      {"unknown field beyond its row", raw({0x1a, 0x02, 0x4a, 0x03, 0x00, 0x00, 0x00}),
       "Map.rows: delimited length exceeded"},
  });
}

// An end group key must close the innermost open group and carry its number: with 5 and then 6
// open, an end of 5 is refused. Field 7 is unknown in a row; a known number with this wire type is
// refused for the type instead, as the team case above shows.
TEST(MapDecodeErrors, UnexpectedEndGroupTag) {
  expect_errors({
      {"end group alone", key(5, kEndGroup), "unexpected end group tag"},
      {"closed by another field", cat({key(5, kStartGroup), key(6, kEndGroup)}), "unexpected end group tag"},
      {"inner group closed by outer field",
       cat({key(5, kStartGroup), key(6, kStartGroup), key(5, kEndGroup)}), "unexpected end group tag"},
      {"inside a row", map_row(key(7, kEndGroup)), "Map.rows: unexpected end group tag"},
  });
}

// Map's own fields count as level 0: a hundred levels of groups below Map
// are read, the hundred-and-first is refused; a row is one level itself.
TEST(MapDecodeErrors, RecursionLimitIsAHundredLevelsBelowMap) {
  // A field skipped inside a group takes a level too, so a varint in the 100th group would be
  // level 101. A row uses one level and leaves room for 99 groups; a position uses two, for the
  // core and for itself, and leaves 98. The expected texts hold the prefix here, because some
  // cases must decode.
  struct Case {
    const char* name;
    Bytes input;
    std::string expected;
  } cases[] = {
      {"100 groups", nested_groups(100), "decoded"},
      {"101 groups", nested_groups(101), kPrefix + "recursion limit reached"},
      {"a varint inside the 100th group", nested_groups(100, int32_field(1, 1)),
       kPrefix + "recursion limit reached"},
      {"a varint inside the 99th group", nested_groups(99, int32_field(1, 1)), "decoded"},
      {"99 groups in a row", map_row(nested_groups(99)), "decoded"},
      {"100 groups in a row", map_row(nested_groups(100)), kPrefix + "Map.rows: recursion limit reached"},
      {"98 groups in a position", map_core(core_position(nested_groups(98))), "decoded"},
      {"99 groups in a position", map_core(core_position(nested_groups(99))),
       kPrefix + "CorePosition.position: Map.cores: recursion limit reached"},
  };
  for (const Case& c : cases) EXPECT_EQ(decode_text(c.input), c.expected) << c.name;
}

}  // namespace
}  // namespace orlix::testing
