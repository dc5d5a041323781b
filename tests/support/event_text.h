/*
 * A recorded event enters through event_text, which visits the variant with an EventText; the
 * overload for the held type joins a fixed event name with the event's fields. event_texts does
 * the same for a list. Tests compare the results literally, so a changed separator or field order
 * here has to be carried into their expected strings as well.
 */
#pragma once
// Short text forms of every kind of recorded event, so that tests can compare
// whole event sequences at a glance: "HpChange 5 -40", "Remove 5",
// "EntitySnapshot 7 Road".

#include <iterator>
#include <string>
#include <vector>

#include "replay/recorder/recorder.h"

namespace orlix::testing {

inline const char* kind_name(EntityKind kind) {
  // Indexed by the enum's numeric value. The assertion below compares the number of names alone,
  // so two kinds swapped in EntityKind still compile and the names must be reordered by hand.
  static constexpr const char* kNames[] = {
      "BuilderBot", "Conveyor", "Splitter", "ArmouredConveyor", "Bridge",
      "Harvester",  "Foundry",  "Road",     "Barrier",          "Marker",
      "Core",       "Gunner",   "Sentinel", "Breach",           "Launcher"};
  static_assert(std::size(kNames) == kEntityKindCount, "one name per EntityKind, in EntityKind order");
  return kNames[static_cast<std::size_t>(kind)];
}

inline std::string pos_text(Pos pos) { return std::to_string(pos.x) + "," + std::to_string(pos.y); }

// One overload per event kind and no fallback: a kind without its text does
// not compile.
struct EventText {
  using S = std::string;
  // Widening to 64 signed bits lets unsigned 32-bit ids and negative deltas share one helper
  // without changing their value.
  static S n(std::int64_t value) { return std::to_string(value); }

  S operator()(const event::EntitySnapshot& e) const {
    return "EntitySnapshot " + n(e.id) + " " + kind_name(entity_kind(e.entity));
  }
  S operator()(const event::Move& e) const { return "Move " + n(e.id) + " " + pos_text(e.position); }
  S operator()(const event::Remove& e) const { return "Remove " + n(e.id); }
  S operator()(const event::ResourceMoves& e) const {
    S text = "ResourceMoves";
    // Moves keep their stored order; an event without moves gives the bare word "ResourceMoves".
    for (const ResourceMove& move : e.moves) {
      text += " " + pos_text(move.source) + ">" + pos_text(move.sink) + "#" + n(move.stack_id);
    }
    return text;
  }
  S operator()(const event::HpChange& e) const { return "HpChange " + n(e.id) + " " + n(e.delta); }
  S operator()(const event::RoundStats& e) const {
    S text = "RoundStats";
    // Five counters joined by slashes for each team, in array order, so the position in the text
    // tells the teams apart.
    for (const TeamResources& team : e.resources) {
      text += " " + n(team.titanium) + "/" + n(team.axionite) + "/" + n(team.titanium_collected) +
              "/" + n(team.axionite_collected) + "/" + n(team.cost_scale);
    }
    return text;
  }
  S operator()(const event::ActionCooldown& e) const {
    return "ActionCooldown " + n(e.id) + " " + n(e.action_cooldown);
  }
  S operator()(const event::MoveCooldown& e) const {
    return "MoveCooldown " + n(e.id) + " " + n(e.move_cooldown);
  }
  S operator()(const event::TurnRecord& e) const {
    // The output goes between the quotes unescaped, so a line break or quote in it appears as it
    // is.
    return "TurnRecord " + n(e.unit_id) + " \"" + e.output + "\" " + n(e.reserved) +
           (e.interrupted ? " interrupted" : "");
  }
  S operator()(const event::IndicatorLine& e) const {
    return "IndicatorLine " + n(e.unit_id) + " " + pos_text(e.pos_a) + " " + pos_text(e.pos_b) +
           " " + n(e.r) + "," + n(e.g) + "," + n(e.b);
  }
  S operator()(const event::IndicatorDot& e) const {
    return "IndicatorDot " + n(e.unit_id) + " " + pos_text(e.pos) + " " + n(e.r) + "," + n(e.g) +
           "," + n(e.b);
  }
  S operator()(const event::BuilderAttack& e) const { return "BuilderAttack " + n(e.id); }
  S operator()(const event::TurretShot& e) const {
    return "TurretShot " + pos_text(e.turret_pos) + " " + pos_text(e.target);
  }
};

// "HpChange 5 -40", "Move 7 3,4", "TurretShot 2,15 3,15", "ResourceMoves 1,2>2,2#9".
inline std::string event_text(const RecorderEvent& recorded) { return std::visit(EventText{}, recorded); }

// The result has one text per event, so an index in it is also the index in `events`.
inline std::vector<std::string> event_texts(const std::vector<RecorderEvent>& events) {
  std::vector<std::string> texts;
  for (const RecorderEvent& e : events) texts.push_back(event_text(e));
  return texts;
}

}  // namespace orlix::testing
