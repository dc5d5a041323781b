#pragma once
// The text forms in which values appear inside fault messages, and the filling
// of "{}" placeholders with them.

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "game_map/values.h"

namespace orlix {

std::string text_of(Pos pos);                               // "Pos { x: 3, y: -1 }"
std::string text_of(Team team);                             // "A"
std::string text_of(Environment env);                       // "OreTitanium"
std::string text_of(ResourceType resource);                 // "RawAxionite"
std::string text_of(const std::optional<ResourceStack>& stack);  // "None" / "Some(ResourceStack { .. })"
inline std::string text_of(std::string_view text) { return std::string(text); }
inline std::string text_of(const char* text) { return std::string(text); }
inline std::string text_of(const std::string& text) { return text; }
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string text_of(T number) {
  return std::to_string(number);
}

namespace detail {
void fill_next(std::string& out, std::string_view& rest, const std::string& argument);
}

// Replaces each "{}" of the template, left to right, with the next argument.
template <typename... Args>
std::string fill(std::string_view message_template, const Args&... args) {
  std::string out;
  out.reserve(message_template.size() + 16 * sizeof...(Args));
  std::string_view rest = message_template;
  (detail::fill_next(out, rest, text_of(args)), ...);
  out.append(rest);
  return out;
}

}  // namespace orlix
