/*
 * Branches on the entity's kind to tell the distribution what a building can send and where, and
 * what it can take. The distribution asks offered_resource and can_accept when it queues an edge
 * and again just before the transfer, because an earlier transfer may have changed the answer.
 * Then stack_id_to_send, receive_resource and consume_feed run in that order; the id has to be
 * read before consume_feed empties the slot.
 */
#include "game/distribute/feeding.h"

#include <type_traits>
#include <variant>

#include "game/fault.h"

namespace orlix {

namespace {

template <typename T, typename... Kinds>
inline constexpr bool is_one_of = (std::is_same_v<T, Kinds> || ...);

// Kinds that send their held stack along.
template <typename T>
inline constexpr bool is_carrier = is_one_of<T, Conveyor, Splitter, ArmouredConveyor, Bridge>;

// Turrets that load ammunition from the network (the launcher does not).
template <typename T>
inline constexpr bool is_loading_turret = is_one_of<T, Gunner, Sentinel, Breach>;

// An empty `skipped` differs from each direction, so nothing is left out. The array has room for
// four positions, so the list must be empty on entry.
void add_cardinal_targets(OutputTargets& targets, Pos from, std::optional<Direction> skipped) {
  for (Direction d : kCardinalDirections) {
    if (d != skipped) targets.positions[targets.count++] = from + step_of(d);
  }
}

}  // namespace

// ---- Feeders ----

OutputTargets output_targets(const Entity& entity) {
  OutputTargets targets;
  std::visit(
      [&](const auto& e) {
        using T = std::decay_t<decltype(e)>;
        const Pos here = e.common.pos();
        if constexpr (is_one_of<T, Conveyor, ArmouredConveyor>) {
          targets.positions[targets.count++] = here + step_of(e.direction);
        } else if constexpr (std::is_same_v<T, Splitter>) {
          add_cardinal_targets(targets, here, opposite(e.direction));  // never back where it came from
        } else if constexpr (std::is_same_v<T, Bridge>) {
          targets.positions[targets.count++] = e.target;
        } else if constexpr (is_one_of<T, Harvester, Foundry>) {
          add_cardinal_targets(targets, here, std::nullopt);
        }
      },
      entity);
  return targets;
}

std::optional<ResourceType> offered_resource(const Entity& entity) {
  return std::visit(
      [](const auto& e) -> std::optional<ResourceType> {
        using T = std::decay_t<decltype(e)>;
        if constexpr (is_carrier<T>) {
          if (e.stack) return e.stack->resource_type;
        } else if constexpr (std::is_same_v<T, Harvester>) {
          if (e.cooldown == 0) return e.ore;
        } else if constexpr (std::is_same_v<T, Foundry>) {
          // Only the refined result leaves; a waiting input stays.
          if (e.stack && e.stack->resource_type == ResourceType::RefinedAxionite) {
            return ResourceType::RefinedAxionite;
          }
        }
        return std::nullopt;
      },
      entity);
}

std::uint32_t stack_id_to_send(Game& game, const Entity& feeder) {
  if (std::holds_alternative<Harvester>(feeder)) return game.take_next_id();
  const std::optional<ResourceStack>* slot = stack_slot(feeder);
  // This catches an empty slot only. That a foundry's stack is the refined result, not a waiting
  // input, must already be settled by offered_resource.
  if (slot == nullptr || !slot->has_value()) fault("stack_id_to_send called on a feeder with nothing to send");
  return (*slot)->id;
}

void consume_feed(Entity& feeder) {
  std::visit(
      [](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (is_carrier<T> || std::is_same_v<T, Foundry>) {
          e.stack.reset();
        } else if constexpr (std::is_same_v<T, Harvester>) {
          // Four calls of end_round_cooldowns bring this back to 0 (4, 3, 2, 1, 0); until then
          // offered_resource returns nothing for the harvester.
          e.cooldown = kHarvesterCooldown;
        } else {
          fault("consume_feed called on non-feeder entity");
        }
      },
      feeder);
}

// ---- Receivers ----

bool can_accept(const Entity& sink, ResourceType resource, Pos source, bool from_bridge) {
  return std::visit(
      [&](const auto& e) -> bool {
        using T = std::decay_t<decltype(e)>;
        const Pos here = e.common.pos();
        if constexpr (is_one_of<T, Conveyor, ArmouredConveyor>) {
          // Nothing flows back in through the front, except out of a bridge.
          return !e.stack && (from_bridge || source != here + step_of(e.direction));
        } else if constexpr (std::is_same_v<T, Splitter>) {
          // Takes from the tile behind only, the side that output_targets leaves out: a splitter
          // at (5, 5) whose step is (1, 0) accepts from (4, 5). A bridge may feed it from any
          // position.
          return !e.stack && (from_bridge || source == here - step_of(e.direction));
        } else if constexpr (std::is_same_v<T, Bridge>) {
          return !e.stack;
        } else if constexpr (std::is_same_v<T, Foundry>) {
          // An empty foundry takes either input, a filled one just the input it lacks, and one
          // holding the refined result nothing until that has left.
          if (!e.stack) return resource != ResourceType::RefinedAxionite;
          switch (e.stack->resource_type) {
            case ResourceType::Titanium: return resource == ResourceType::RawAxionite;
            case ResourceType::RawAxionite: return resource == ResourceType::Titanium;
            case ResourceType::RefinedAxionite: return false;
          }
          return false;
        } else if constexpr (std::is_same_v<T, Core>) {
          return true;
        } else if constexpr (is_loading_turret<T>) {
          // The resource type is not asked here: a turret without ammunition also admits a stack
          // it cannot load, which receive_resource then uses up.
          return e.ammo.ammo_amount == 0 && (from_bridge || source != here + step_of(e.direction));
        } else {
          return false;
        }
      },
      sink);
}

void receive_resource(Entity& sink, std::uint32_t stack_id, ResourceType resource) {
  std::visit(
      [&](auto& e) {
        using T = std::decay_t<decltype(e)>;
        if constexpr (is_carrier<T>) {
          e.stack = ResourceStack{stack_id, resource};
        } else if constexpr (std::is_same_v<T, Foundry>) {
          if (!e.stack) {
            e.stack = ResourceStack{stack_id, resource};
            return;
          }
          // Repeats the pairing rule of can_accept, so that a call without that check faults
          // instead of losing the held input. Titanium stack 7 joined by raw axionite stack 9
          // becomes refined stack 7.
          const bool completes_pair =
              (e.stack->resource_type == ResourceType::Titanium && resource == ResourceType::RawAxionite) ||
              (e.stack->resource_type == ResourceType::RawAxionite && resource == ResourceType::Titanium);
          if (!completes_pair) fault("foundry received unexpected resource {} with stored {}", resource, e.stack);
          e.stack->resource_type = ResourceType::RefinedAxionite;  // keeps the held stack's id
        } else if constexpr (std::is_same_v<T, Core>) {
          // Raw axionite is admitted but dropped, so it earns no credit; the rest waits in
          // `pending` for credit_cores.
          if (resource != ResourceType::RawAxionite) e.pending.push_back(resource);
        } else if constexpr (is_loading_turret<T>) {
          if (e.ammo.ammo_amount != 0) fault("assertion failed: self.ammo_amount == 0");
          // A breach loads refined axionite alone, the other two also titanium. The sender loses
          // its stack either way, since the transfer calls consume_feed after this returns.
          if constexpr (std::is_same_v<T, Breach>) {
            if (resource != ResourceType::RefinedAxionite) return;  // used up
          } else if (resource == ResourceType::RawAxionite) {
            e.ammo = TurretAmmo{};  // used up
            return;
          }
          e.ammo = TurretAmmo{.ammo_amount = kAmmoPerStack, .ammo_type = resource};
        } else {
          fault("receive_resource called on non-receiver entity");
        }
      },
      sink);
}

}  // namespace orlix
