#pragma once
// Short text forms of recorded events, so that tests can compare whole event
// sequences at a glance: "HpChange 5 -40", "Remove 5", "EntitySnapshot 7 Road".

#include <string>
#include <vector>

#include "replay/recorder/recorder.h"

namespace orlix::testing {

inline const char* kind_name(EntityKind kind) {
  static constexpr const char* kNames[] = {
      "BuilderBot", "Conveyor", "Splitter", "ArmouredConveyor", "Bridge",
      "Harvester",  "Foundry",  "Road",     "Barrier",          "Marker",
      "Core",       "Gunner",   "Sentinel", "Breach",           "Launcher"};
  return kNames[static_cast<std::size_t>(kind)];
}

inline std::string event_text(const RecorderEvent& recorded) {
  using std::to_string;
  return std::visit(
      [](const auto& e) -> std::string {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, event::EntitySnapshot>) {
          return "EntitySnapshot " + to_string(e.id) + " " + kind_name(entity_kind(e.entity));
        } else if constexpr (std::is_same_v<E, event::Move>) {
          return "Move " + to_string(e.id) + " " + to_string(e.position.x) + "," +
                 to_string(e.position.y);
        } else if constexpr (std::is_same_v<E, event::Remove>) {
          return "Remove " + to_string(e.id);
        } else if constexpr (std::is_same_v<E, event::HpChange>) {
          return "HpChange " + to_string(e.id) + " " + to_string(e.delta);
        } else if constexpr (std::is_same_v<E, event::ActionCooldown>) {
          return "ActionCooldown " + to_string(e.id) + " " + to_string(e.action_cooldown);
        } else if constexpr (std::is_same_v<E, event::MoveCooldown>) {
          return "MoveCooldown " + to_string(e.id) + " " + to_string(e.move_cooldown);
        } else {
          return "other event";
        }
      },
      recorded);
}

inline std::vector<std::string> event_texts(const std::vector<RecorderEvent>& events) {
  std::vector<std::string> texts;
  for (const RecorderEvent& e : events) texts.push_back(event_text(e));
  return texts;
}

}  // namespace orlix::testing
