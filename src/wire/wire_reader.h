#pragma once
// Reading the protobuf wire format: varints, keys, length prefixes and the
// skipping of fields that a message does not know. A message decoder built on
// it reports its first failure with the exact text the host sees.
//
// Nested messages are read from the same cursor as the message around them,
// not from a cut-out view: a field may run past the end that its message's
// prefix gave, and the message then fails with "delimited length exceeded".

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlix::wire {

enum class WireType : std::uint8_t {
  Varint = 0,
  SixtyFourBit = 1,
  LengthDelimited = 2,
  StartGroup = 3,
  EndGroup = 4,
  ThirtyTwoBit = 5,
};

std::string_view name_of(WireType type);  // "LengthDelimited"

// How many levels of messages and groups a decode may nest below its outermost
// message.
inline constexpr int kRecursionLimit = 100;

// The first failure of a decode: what went wrong and the known fields through
// which it came back, innermost first ("Pos.x", "CorePosition.position", ...).
struct DecodeError {
  std::string description;
  std::vector<std::string_view> path;

  // "failed to decode Protobuf message: Pos.x: CorePosition.position: Map.cores: invalid varint"
  std::string text() const;
};

// A cursor over the bytes of one whole message. Every read returns false on
// failure and leaves the failure in error(); a decode stops at the first one.
class WireReader {
 public:
  explicit WireReader(std::span<const std::uint8_t> data)
      : cursor_(data.data()), end_(data.data() + data.size()), begin_(data.data()) {}

  // ---- Position ----
  bool at_end() const { return cursor_ == end_; }
  std::size_t offset() const { return static_cast<std::size_t>(cursor_ - begin_); }
  std::size_t remaining() const { return static_cast<std::size_t>(end_ - cursor_); }

  // ---- Reading ----
  bool read_varint(std::uint64_t& value) {
    if (cursor_ != end_ && *cursor_ < 0x80) {  // most values of a map take one byte
      value = *cursor_++;
      return true;
    }
    return read_long_varint(value);
  }
  // An int32 is the low 32 bits of a varint, as a two's-complement number.
  bool read_int32(std::int32_t& value) {
    std::uint64_t raw = 0;
    if (!read_varint(raw)) return false;
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(raw));
    return true;
  }
  bool read_key(std::uint32_t& field, WireType& type);
  // Reads a length prefix; `end` becomes the offset at which the delimited
  // bytes end. A prefix beyond the data left fails at once.
  bool read_length(std::size_t& end);
  // Skips one field of a number the message does not know, groups included.
  bool skip_field(std::uint32_t field, WireType type, int depth_left);

  // ---- Failure ----
  // Each returns false, so that a reader can `return in.fail(...)`.
  bool fail(std::string description);
  bool fail_wire_type(WireType got, WireType expected);
  // Passes `ok` through; on failure adds the known field it came back through.
  bool within(std::string_view field_label, bool ok) {
    if (!ok) error_.path.push_back(field_label);
    return ok;
  }
  const DecodeError& error() const { return error_; }

 private:
  bool read_long_varint(std::uint64_t& value);

  const std::uint8_t* cursor_;
  const std::uint8_t* end_;
  const std::uint8_t* begin_;
  DecodeError error_;
};

// One known int32 field: the wire type must be a varint.
inline bool read_int32_field(WireReader& in, WireType type, std::int32_t& value) {
  if (type != WireType::Varint) return in.fail_wire_type(type, WireType::Varint);
  return in.read_int32(value);
}

// The fields of a message up to `end`; `read_field(field, type, depth_left)`
// reads or skips one field whose key has been read.
template <typename ReadField>
bool read_fields_until(WireReader& in, std::size_t end, int depth_left, ReadField&& read_field) {
  while (in.offset() < end) {
    std::uint32_t field = 0;
    WireType type = WireType::Varint;
    if (!in.read_key(field, type) || !read_field(field, type, depth_left)) return false;
  }
  return true;
}

// One known length-delimited message field; its own fields nest one level
// deeper.
template <typename ReadField>
bool read_message(WireReader& in, WireType type, int depth_left, ReadField&& read_field) {
  if (type != WireType::LengthDelimited) return in.fail_wire_type(type, WireType::LengthDelimited);
  if (depth_left == 0) return in.fail("recursion limit reached");
  std::size_t end = 0;
  if (!in.read_length(end) || !read_fields_until(in, end, depth_left - 1, read_field)) return false;
  if (in.offset() != end) return in.fail("delimited length exceeded");
  return true;
}

}  // namespace orlix::wire
