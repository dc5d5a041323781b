#pragma once
// Hand-made protobuf bytes for the codec tests: keys, varints and
// length-delimited blocks, joined with cat().

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace orlix::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t kVarint = 0;
inline constexpr std::uint32_t kFixed64 = 1;
inline constexpr std::uint32_t kDelimited = 2;
inline constexpr std::uint32_t kStartGroup = 3;
inline constexpr std::uint32_t kEndGroup = 4;
inline constexpr std::uint32_t kFixed32 = 5;

inline Bytes raw(std::initializer_list<std::uint8_t> bytes) { return Bytes(bytes); }

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes varint(std::uint64_t value) {
  Bytes out;
  while (value >= 0x80) {
    out.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(value));
  return out;
}

// The varint of an int32 as the wire carries it: sign-extended to 64 bits.
inline Bytes int32_varint(std::int32_t value) {
  return varint(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)));
}

inline Bytes key(std::uint32_t field, std::uint32_t wire_type) {
  return varint((std::uint64_t{field} << 3) | wire_type);
}

inline Bytes int32_field(std::uint32_t field, std::int32_t value) {
  return cat({key(field, kVarint), int32_varint(value)});
}

inline Bytes delimited(std::uint32_t field, const Bytes& content) {
  return cat({key(field, kDelimited), varint(content.size()), content});
}

// A packed block of int32 values.
inline Bytes packed(std::uint32_t field, std::initializer_list<std::int32_t> values) {
  Bytes content;
  for (std::int32_t value : values) {
    const Bytes one = int32_varint(value);
    content.insert(content.end(), one.begin(), one.end());
  }
  return delimited(field, content);
}

// "0a 00 ff": the bytes in hex, as the tests write expected encodings.
inline std::string hex_of(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 15]);
  }
  return out;
}

}  // namespace orlix::testing
