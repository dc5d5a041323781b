#pragma once
// Short text forms of recorded events, so that tests can compare whole event
// sequences at a glance: "HpChange 5 -40", "Remove 5", "EntitySnapshot 7 Road",
// "TurretShot 2,7 2,4", "IndicatorDot 3 -1,40 300/-1/0".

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

inline std::string pos_text(Pos pos) { return std::to_string(pos.x) + "," + std::to_string(pos.y); }
inline std::string rgb_text(std::int32_t r, std::int32_t g, std::int32_t b) {
  return std::to_string(r) + "/" + std::to_string(g) + "/" + std::to_string(b);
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
        } else if constexpr (std::is_same_v<E, event::BuilderAttack>) {
          return "BuilderAttack " + to_string(e.id);
        } else if constexpr (std::is_same_v<E, event::TurretShot>) {
          return "TurretShot " + pos_text(e.turret_pos) + " " + pos_text(e.target);
        } else if constexpr (std::is_same_v<E, event::IndicatorDot>) {
          return "IndicatorDot " + to_string(e.unit_id) + " " + pos_text(e.pos) + " " + rgb_text(e.r, e.g, e.b);
        } else if constexpr (std::is_same_v<E, event::IndicatorLine>) {
          return "IndicatorLine " + to_string(e.unit_id) + " " + pos_text(e.pos_a) + " " + pos_text(e.pos_b) + " " +
                 rgb_text(e.r, e.g, e.b);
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
