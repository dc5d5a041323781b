#pragma once
// What each kind of building sends and takes in the resource distribution:
// the feeders (the six kinds that can send) and the receivers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/entity.h"
#include "game/game.h"
#include "game_map/values.h"

namespace orlix {

inline constexpr std::int32_t kHarvesterCooldown = 4;  // rounds between two stacks
inline constexpr std::int32_t kAmmoPerStack = 10;

// The positions a feeder sends to, in their fixed order (at most four; none
// for a kind that never sends). They may lie off the map.
struct OutputTargets {
  std::array<Pos, 4> positions{};
  std::size_t count = 0;

  const Pos* begin() const { return positions.data(); }
  const Pos* end() const { return positions.data() + count; }
  std::size_t size() const { return count; }
};

// ---- Feeders ----
OutputTargets output_targets(const Entity& entity);
// The type the entity would send now; nothing when it is not a feeder or is
// not ready.
std::optional<ResourceType> offered_resource(const Entity& entity);
// The id of the stack the ready feeder sends: the held stack's id, or for a
// harvester a fresh id from the game's counter (so only a real move uses one).
std::uint32_t stack_id_to_send(Game& game, const Entity& feeder);
// The feeder's state after sending: the stack slot cleared, or a harvester's
// cooldown restarted.
void consume_feed(Entity& feeder);

// ---- Receivers ----
// Whether `sink` takes a stack of `resource` from a building at `source`;
// `from_bridge` tells that the sending building is a bridge.
bool can_accept(const Entity& sink, ResourceType resource, Pos source, bool from_bridge);
// Stores a stack that can_accept admitted.
void receive_resource(Entity& sink, std::uint32_t stack_id, ResourceType resource);

}  // namespace orlix
