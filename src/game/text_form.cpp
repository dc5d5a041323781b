/*
 * Builds the text of game values and does one step of placeholder filling. The fill template calls
 * fill_next once per argument, and the two references carry the progress between calls: the output
 * grows while the rest shrinks to the part of the template not yet scanned.
 */
#include "game/text_form.h"

namespace orlix {

std::string text_of(Pos pos) {
  return "Pos { x: " + std::to_string(pos.x) + ", y: " + std::to_string(pos.y) + " }";
}

std::string text_of(Team team) { return team == Team::A ? "A" : "B"; }

std::string text_of(Environment env) {
  switch (env) {
    case Environment::Empty: return "Empty";
    case Environment::Wall: return "Wall";
    case Environment::OreTitanium: return "OreTitanium";
    case Environment::OreAxionite: return "OreAxionite";
  }
  // Reached only by a value outside the named enumerators, which is shown as its number.
  return "Environment(" + std::to_string(static_cast<int>(env)) + ")";
}

std::string text_of(ResourceType resource) {
  switch (resource) {
    case ResourceType::Titanium: return "Titanium";
    case ResourceType::RawAxionite: return "RawAxionite";
    case ResourceType::RefinedAxionite: return "RefinedAxionite";
  }
  return "ResourceType(" + std::to_string(static_cast<int>(resource)) + ")";
}

std::string text_of(const std::optional<ResourceStack>& stack) {
  if (!stack) return "None";
  return "Some(ResourceStack { id: " + std::to_string(stack->id) +
         ", resource_type: " + text_of(stack->resource_type) + " })";
}

namespace detail {

void fill_next(std::string& out, std::string_view& rest, const std::string& argument) {
  const std::size_t hole = rest.find("{}");
  if (hole == std::string_view::npos) return;  // more arguments than placeholders
  out.append(rest.substr(0, hole));
  out.append(argument);
  // Only the template is scanned, so a "{}" inside an argument stays as it is. For "id {} lost"
  // the hole is at 3, five characters go and " lost" remains.
  rest.remove_prefix(hole + 2);
}

}  // namespace detail
}  // namespace orlix
