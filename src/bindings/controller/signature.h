#pragma once
// How callers name a function's parameters, parsed at compile time from the
// signature text ("position, direction", "entity_type, position, extra=None",
// `map_path, replay="replay.replay26", seed=1`).

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace orlix::bindings {

struct Param {
  std::string_view name;
  // Shown as "=None": omitting it and passing None mean the same.
  bool optional = false;
  // Any other default as written ("1", "\"replay.replay26\""); empty when the
  // parameter has none. Used only when the argument is omitted.
  std::string_view default_text;

  constexpr bool has_default() const { return optional || !default_text.empty(); }
};

inline constexpr std::size_t kMaxParams = 7;

struct Signature {
  std::string_view owner;   // the class name in error texts; empty for a module function
  std::string_view method;  // as registered
  std::string_view text;    // the parameter list as written
  std::array<Param, kMaxParams> params{};
  std::size_t count = 0;
  std::size_t required = 0;  // the parameters without a default, which come first

  constexpr std::span<const Param> parameters() const { return {params.data(), count}; }
  constexpr bool takes_arguments() const { return count != 0; }
};

consteval Signature signature(std::string_view method, std::string_view text,
                              std::string_view owner = "Controller") {
  Signature s{owner, method, text};
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(", ");
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 2);
    if (s.count == kMaxParams) throw "too many parameters";
    Param& param = s.params[s.count++];
    const std::size_t equals = item.find('=');
    param.name = item.substr(0, equals);
    if (param.name.empty()) throw "a parameter without a name";
    if (equals == std::string_view::npos) {
      if (s.required != s.count - 1) throw "a required parameter follows one with a default";
      ++s.required;
      continue;
    }
    const std::string_view value = item.substr(equals + 1);
    if (value.empty()) throw "an empty default";
    if (value == "None") {
      param.optional = true;
    } else {
      param.default_text = value;
    }
  }
  return s;
}

}  // namespace orlix::bindings
