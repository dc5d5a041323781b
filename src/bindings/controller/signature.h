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

namespace detail {
// Text helpers that index characters only: GCC cannot evaluate the library's
// searches at compile time on texts held in template arguments in every
// build (it cannot prove their addresses non-null under the sanitizers).
constexpr std::size_t find_text(std::string_view text, std::string_view part, std::size_t from = 0) {
  for (std::size_t i = from; i + part.size() <= text.size(); ++i) {
    std::size_t k = 0;
    while (k < part.size() && text[i + k] == part[k]) ++k;
    if (k == part.size()) return i;
  }
  return std::string_view::npos;
}
constexpr bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && find_text(a, b) == 0;
}
}  // namespace detail

consteval Signature signature(std::string_view method, std::string_view text,
                              std::string_view owner = "Controller") {
  Signature s{owner, method, text};
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = detail::find_text(text, ", ", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(start, end - start);
    start = end == text.size() ? end : end + 2;
    if (s.count == kMaxParams) throw "too many parameters";
    Param& param = s.params[s.count++];
    const std::size_t equals = detail::find_text(item, "=");
    param.name = item.substr(0, equals == std::string_view::npos ? item.size() : equals);
    if (param.name.empty()) throw "a parameter without a name";
    if (equals == std::string_view::npos) {
      if (s.required != s.count - 1) throw "a required parameter follows one with a default";
      ++s.required;
      continue;
    }
    const std::string_view value = item.substr(equals + 1);
    if (value.empty()) throw "an empty default";
    if (detail::same_text(value, "None")) {
      param.optional = true;
    } else {
      param.default_text = value;
    }
  }
  return s;
}

}  // namespace orlix::bindings
