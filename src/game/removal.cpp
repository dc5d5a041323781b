/*
 * Takes an entity out of the game by id and records that it is gone. The general entry point only
 * chooses between the two specific functions by kind; each of those looks the id up and checks the
 * kind itself, so it can also be called directly.
 */
#include "game/removal.h"

#include "game/fault.h"

namespace orlix {

void destroy_entity(Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown unit id {}", id);
  if (entity_kind(*entity) == EntityKind::BuilderBot) {
    remove_builder_bot(game, id);
  } else {
    remove_building(game, id);
  }
}

void remove_building(Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown building id {}", id);
  if (entity_kind(*entity) == EntityKind::BuilderBot) fault("id {} is not a building", id);
  // The entity pointer is dead after this line, so the kind check has to come before it and the
  // record is made from the id alone.
  game.erase_entity(id);
  game.recorder.append(event::Remove{.id = id});
}

void remove_builder_bot(Game& game, std::uint32_t id) {
  const Entity* entity = game.get_entity(id);
  if (entity == nullptr) fault("unknown builder bot id {}", id);
  if (entity_kind(*entity) != EntityKind::BuilderBot) fault("id {} is not a builder bot", id);
  game.erase_entity(id);
  game.recorder.append(event::Remove{.id = id});
}

}  // namespace orlix
