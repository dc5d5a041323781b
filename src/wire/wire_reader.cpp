/*
 * Decodes the parts of the protobuf wire format that go beyond the header's one-byte fast path,
 * and words the failures. Keys, length prefixes and skipped fields all go through read_varint,
 * which falls back to read_long_varint here. A failing read stores its description through fail
 * and returns false; bytes it has consumed stay consumed, so the cursor cannot be used for a
 * retry.
 */
#include "wire/wire_reader.h"

#include <cstdint>

namespace orlix::wire {

std::string_view name_of(WireType type) {
  switch (type) {
    case WireType::Varint: return "Varint";
    case WireType::SixtyFourBit: return "SixtyFourBit";
    case WireType::LengthDelimited: return "LengthDelimited";
    case WireType::StartGroup: return "StartGroup";
    case WireType::EndGroup: return "EndGroup";
    case WireType::ThirtyTwoBit: return "ThirtyTwoBit";
  }
  return "Unknown";
}

std::string DecodeError::text() const {
  std::string out = "failed to decode Protobuf message: ";
  for (std::string_view label : path) {
    out.append(label);
    out.append(": ");
  }
  out.append(description);
  return out;
}

// Each byte adds seven bits, lowest group first: AC 02 gives 0x2C + (2 << 7) = 300. `value` is
// written only on success.
bool WireReader::read_long_varint(std::uint64_t& value) {
  std::uint64_t result = 0;
  for (int i = 0; i < 10; ++i) {
    if (cursor_ == end_) return fail("invalid varint");
    const std::uint8_t byte = *cursor_++;
    result |= std::uint64_t{byte & 0x7fu} << (7 * i);
    if (byte < 0x80) {
      // The tenth byte holds only the 64th bit.
      if (i == 9 && byte > 1) return fail("invalid varint");
      value = result;
      return true;
    }
  }
  return fail("invalid varint");  // longer than ten bytes
}

bool WireReader::read_key(std::uint32_t& field, WireType& type) {
  std::uint64_t key = 0;
  if (!read_varint(key)) return false;
  // Keeps the casts below lossless. Key 26, for example, splits into field 3 and wire type 2,
  // LengthDelimited.
  if (key > UINT32_MAX) return fail("invalid key value: " + std::to_string(key));
  const auto wire_type = static_cast<std::uint32_t>(key & 7);
  if (wire_type > 5) return fail("invalid wire type value: " + std::to_string(wire_type));
  field = static_cast<std::uint32_t>(key) >> 3;
  if (field == 0) return fail("invalid tag value: 0");
  type = static_cast<WireType>(wire_type);
  return true;
}

bool WireReader::read_length(std::size_t& end) {
  std::uint64_t length = 0;
  if (!read_varint(length)) return false;
  // Compared before the narrowing cast and the addition, so neither can overflow.
  if (length > remaining()) return fail("buffer underflow");
  end = offset() + static_cast<std::size_t>(length);
  return true;
}

bool WireReader::skip_field(std::uint32_t field, WireType type, int depth_left) {
  // Applies to plain fields too: with depth_left 1 a group may open, but only its end tag may
  // follow.
  if (depth_left == 0) return fail("recursion limit reached");
  std::uint64_t length = 0;  // bytes to step over after the part already read
  switch (type) {
    case WireType::Varint: {
      std::uint64_t ignored = 0;
      if (!read_varint(ignored)) return false;
      break;
    }
    case WireType::SixtyFourBit: length = 8; break;
    case WireType::ThirtyTwoBit: length = 4; break;
    case WireType::LengthDelimited:
      if (!read_varint(length)) return false;
      break;
    case WireType::StartGroup:
      for (;;) {
        std::uint32_t inner = 0;
        WireType inner_type = WireType::Varint;
        if (!read_key(inner, inner_type)) return false;
        if (inner_type == WireType::EndGroup) {
          // A group carries no length, so an end tag with the same field number must close it.
          if (inner != field) return fail("unexpected end group tag");
          break;
        }
        if (!skip_field(inner, inner_type, depth_left - 1)) return false;
      }
      break;
    case WireType::EndGroup: return fail("unexpected end group tag");
  }
  // `length` is still 0 after a varint or a group, whose bytes are already consumed. Checking
  // first keeps cursor_ from passing end_.
  if (length > remaining()) return fail("buffer underflow");
  cursor_ += length;
  return true;
}

bool WireReader::fail(std::string description) {
  error_.description = std::move(description);
  return false;
}

bool WireReader::fail_wire_type(WireType got, WireType expected) {
  return fail("invalid wire type: " + std::string(name_of(got)) + " (expected " +
              std::string(name_of(expected)) + ")");
}

}  // namespace orlix::wire
