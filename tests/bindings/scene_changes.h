/*
 * Builds the starting scene of a test case out of small closures. with() turns a Change into a
 * builder that makes a new standard scene on each call and then edits it, so runs share no state.
 * Changes apply in order: tune() and damage() look a unit up by name, so whatever binds that name
 * has to run first.
 */
#pragma once
// Scene changes for action snippet cases, composed over the standard scene
// (scenes.h): units bound to a name, buildings, resources, unit fields.

#include <functional>
#include <string>

#include "scenes.h"

namespace orlix::testing::py {

using Change = std::function<void(Scene&)>;

inline SceneBuilder with(Change change) {
  return [change] {
    Scene scene = standard_scene();
    change(scene);
    return scene;
  };
}
inline SceneBuilder plain() { return [] { return standard_scene(); }; }
inline SceneBuilder ghostly() { return [] { return scene_with_ghost(); }; }

// A unit of `team` bound to `name` in the snippet.
template <typename Kind>
Change add(std::string name, Team team, Pos pos, Kind fields = {}) {
  // Reusing a bound name only rebinds it; the earlier entity stays on the map under its own id.
  return [=](Scene& s) { s.units[name] = place(s.game, team, pos, fields); };
}
template <typename Kind>
Change build(Team team, Pos pos, Kind fields = {}) {
  return [=](Scene& s) { place(s.game, team, pos, fields); };
}
// b sees the scene as a left it, so what a places gets the lower id.
inline Change both(Change a, Change b) {
  return [=](Scene& s) {
    a(s);
    b(s);
  };
}
inline Change titanium(Team team, std::int32_t amount) {
  return [=](Scene& s) { s.game.team_resources(team).titanium = amount; };
}
template <typename Kind>
Change tune(std::string name, std::function<void(Kind&)> edit) {
  // at() throws for a name that is not bound, where operator[] would add an entry.
  return [=](Scene& s) { edit(entity_as<Kind>(s.game, s.units.at(name))); };
}

template <typename Turret>
Turret facing_with_ammo(Direction facing, std::int32_t ammo, ResourceType type) {
  Turret t;
  t.direction = facing;
  t.ammo = {.ammo_amount = ammo, .ammo_type = type};
  return t;
}
inline Change gunner_a_ammo(std::int32_t ammo, ResourceType type = ResourceType::Titanium) {
  return tune<Gunner>("gunner_a", [=](Gunner& g) {
    // With no ammo the type is cleared as well, so an empty gunner holds no leftover type.
    g.ammo = {.ammo_amount = ammo, .ammo_type = ammo > 0 ? std::optional(type) : std::nullopt};
  });
}
inline Change damage(std::string name, std::int32_t hp) {
  return [=](Scene& s) { entity_common(*s.game.get_entity(s.units.at(name))).hp = hp; };
}

}  // namespace orlix::testing::py
