/*
 * Gives tables of cases one-word names for three resource types and the four directions, and
 * stack() to build a ResourceStack from an id and a type, all usable in constant expressions.
 */
#pragma once
// Short names that keep the tables of cases readable.

#include <cstdint>

#include "game_map/values.h"

namespace orlix::testing {

inline constexpr auto Ti = ResourceType::Titanium;
inline constexpr auto Raw = ResourceType::RawAxionite;
inline constexpr auto Refined = ResourceType::RefinedAxionite;
inline constexpr auto North = Direction::North;
inline constexpr auto East = Direction::East;
inline constexpr auto South = Direction::South;
inline constexpr auto West = Direction::West;

constexpr ResourceStack stack(std::uint32_t id, ResourceType type) { return {id, type}; }

}  // namespace orlix::testing
