/*
 * Renders a list of recorded events as strings by visiting each with Describe. Kinds with an
 * overload of their own show their ids and values, while the rest collapse into one shared text,
 * so a log comparison still sees that such an event happened and where it stood in the order.
 */
#pragma once
// Short texts of the events that turret actions record, so that a test can
// compare a whole turn's log with one list.

#include <string>
#include <vector>

#include "replay/recorder/recorder.h"

namespace orlix::testing {

// The brackets keep the two positions of a shot apart: "TurretShot (2,15)->(3,15)".
inline std::string pos_text(Pos pos) {
  return "(" + std::to_string(pos.x) + "," + std::to_string(pos.y) + ")";
}

namespace detail {

struct Describe {
  std::string operator()(const event::EntitySnapshot& e) const {
    return "EntitySnapshot " + std::to_string(e.id);
  }
  std::string operator()(const event::Move& e) const {
    return "Move " + std::to_string(e.id) + " " + pos_text(e.position);
  }
  std::string operator()(const event::Remove& e) const { return "Remove " + std::to_string(e.id); }
  std::string operator()(const event::HpChange& e) const {
    return "HpChange " + std::to_string(e.id) + " " + std::to_string(e.delta);
  }
  std::string operator()(const event::ActionCooldown& e) const {
    return "ActionCooldown " + std::to_string(e.id) + " " + std::to_string(e.action_cooldown);
  }
  std::string operator()(const event::MoveCooldown& e) const {
    return "MoveCooldown " + std::to_string(e.id) + " " + std::to_string(e.move_cooldown);
  }
  std::string operator()(const event::TurretShot& e) const {
    return "TurretShot " + pos_text(e.turret_pos) + "->" + pos_text(e.target);
  }
  // Overload resolution prefers the exact non-template overloads above, so this catches just the
  // kinds without one.
  template <typename Other>
  std::string operator()(const Other&) const {
    // Two different unlisted kinds compare equal here.
    return "other event";
  }
};

}  // namespace detail

inline std::string event_text(const RecorderEvent& event) {
  return std::visit(detail::Describe{}, event);
}

inline std::vector<std::string> event_texts(const std::vector<RecorderEvent>& events) {
  std::vector<std::string> texts;
  for (const RecorderEvent& event : events) texts.push_back(event_text(event));
  return texts;
}

}  // namespace orlix::testing
