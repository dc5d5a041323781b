#pragma once
// How bots name a method's parameters, parsed at compile time from the
// signature text ("position, direction", "entity_type, position, extra=None").

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace orlix::bindings {

struct Param {
  std::string_view name;
  bool optional = false;  // shown as "=None": omitting it and passing None mean the same
};

inline constexpr std::size_t kMaxParams = 5;

struct Signature {
  std::string_view owner;   // the class name in error texts
  std::string_view method;  // as registered
  std::string_view text;    // the parameter list as written
  std::array<Param, kMaxParams> params{};
  std::size_t count = 0;
  std::size_t required = 0;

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
    const std::size_t equals = item.find("=None");
    param.optional = equals != std::string_view::npos;
    param.name = item.substr(0, equals);
    if (param.optional) {
      if (equals + 5 != item.size()) throw "only None may be a default";
    } else {
      if (s.required != s.count - 1) throw "a required parameter follows an optional one";
      ++s.required;
    }
  }
  return s;
}

}  // namespace orlix::bindings
