#pragma once
// Writing the protobuf wire format. WireSizer counts the bytes of a message and
// WireWriter writes them; the message encoders are templates over both, so one
// description of each message gives its size and its bytes alike.
//
// A nested message is written as its key, its length and its fields, so the
// writer sizes each nested message just before it writes the length; no
// second copy of the output is ever built.

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace orlix::wire {

constexpr std::size_t varint_size(std::uint64_t value) {
  return static_cast<std::size_t>(std::bit_width(value | 1) + 6) / 7;
}

// An int32 goes on the wire sign-extended to 64 bits: a negative value takes
// ten bytes.
constexpr std::uint64_t widened(std::int32_t value) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
}

inline constexpr std::uint32_t kVarintType = 0;
inline constexpr std::uint32_t kLengthDelimitedType = 2;

constexpr std::uint64_t key_of(std::uint32_t field, std::uint32_t wire_type) {
  return (std::uint64_t{field} << 3) | wire_type;
}

// The presence rules, shared by the sizer and the writer: a scalar without
// presence is left out when it is 0, false or empty; a field with presence is
// written whenever it is present. `Out` supplies varint(), bytes() and
// message().
template <typename Out>
class FieldRules {
 public:
  void int32(std::uint32_t field, std::int32_t value) {
    if (value != 0) self().varint(field, widened(value));
  }
  void present_int32(std::uint32_t field, std::int32_t value) { self().varint(field, widened(value)); }
  void uint32(std::uint32_t field, std::uint32_t value) {
    if (value != 0) self().varint(field, value);
  }
  void boolean(std::uint32_t field, bool value) {
    if (value) self().varint(field, 1);
  }
  void string(std::uint32_t field, std::string_view text) {
    if (!text.empty()) self().bytes(field, text);
  }
  void present_string(std::uint32_t field, std::string_view text) { self().bytes(field, text); }

 private:
  Out& self() { return static_cast<Out&>(*this); }
};

class WireSizer : public FieldRules<WireSizer> {
 public:
  // The bytes of the key and length in front of a nested message of `length`.
  static constexpr std::size_t delimited_head_size(std::uint32_t field, std::size_t length) {
    return varint_size(key_of(field, kLengthDelimitedType)) + varint_size(length);
  }

  void varint(std::uint32_t field, std::uint64_t value) {
    size_ += varint_size(key_of(field, kVarintType)) + varint_size(value);
  }
  void bytes(std::uint32_t field, std::string_view data) { delimited(field, data.size()); }
  // `body(out)` writes the message's own fields; a present message is written
  // even when it has none.
  template <typename Body>
  void message(std::uint32_t field, Body&& body) {
    delimited(field, size_of(body));
  }
  // A packed repeated int32 field; left out when it has no values.
  template <typename Range>
  void packed_int32(std::uint32_t field, const Range& values) {
    if (std::size(values) != 0) delimited(field, packed_size(values));
  }

  std::size_t size() const { return size_; }

  template <typename Body>
  static std::size_t size_of(Body&& body) {
    WireSizer inner;
    body(inner);
    return inner.size_;
  }
  template <typename Range>
  static std::size_t packed_size(const Range& values) {
    std::size_t size = 0;
    for (auto value : values) size += varint_size(widened(static_cast<std::int32_t>(value)));
    return size;
  }

 private:
  void delimited(std::uint32_t field, std::size_t length) {
    size_ += delimited_head_size(field, length) + length;
  }

  std::size_t size_ = 0;
};

// Writes into a buffer that the caller has sized with WireSizer.
class WireWriter : public FieldRules<WireWriter> {
 public:
  explicit WireWriter(std::uint8_t* out) : cursor_(out) {}

  void varint(std::uint32_t field, std::uint64_t value) {
    put_varint(key_of(field, kVarintType));
    put_varint(value);
  }
  void bytes(std::uint32_t field, std::string_view data) {
    put_delimited_head(field, data.size());
    if (!data.empty()) std::memcpy(cursor_, data.data(), data.size());
    cursor_ += data.size();
  }
  template <typename Body>
  void message(std::uint32_t field, Body&& body) {
    sized_message(field, WireSizer::size_of(body), body);
  }
  // A nested message whose size the caller measured with WireSizer already.
  template <typename Body>
  void sized_message(std::uint32_t field, std::size_t size, Body&& body) {
    put_delimited_head(field, size);
    [[maybe_unused]] const std::uint8_t* start = cursor_;
    body(*this);
    assert(static_cast<std::size_t>(cursor_ - start) == size);
  }
  template <typename Range>
  void packed_int32(std::uint32_t field, const Range& values) {
    if (std::size(values) == 0) return;
    put_delimited_head(field, WireSizer::packed_size(values));
    for (auto value : values) put_varint(widened(static_cast<std::int32_t>(value)));
  }
  // Only the key and length of a nested message of `length` bytes, for a
  // caller that puts the body behind it itself.
  void put_delimited_head(std::uint32_t field, std::size_t length) {
    put_varint(key_of(field, kLengthDelimitedType));
    put_varint(length);
  }

  std::uint8_t* cursor() const { return cursor_; }

 private:
  void put_varint(std::uint64_t value) {
    while (value >= 0x80) {
      *cursor_++ = static_cast<std::uint8_t>(value | 0x80);
      value >>= 7;
    }
    *cursor_++ = static_cast<std::uint8_t>(value);
  }

  std::uint8_t* cursor_;
};

}  // namespace orlix::wire
