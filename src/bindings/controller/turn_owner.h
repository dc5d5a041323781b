#pragma once
// Whose turn it is. Once the runner has started a match in this process it
// names the unit whose `run` is executing, and clears the name when `run`
// returns; from then on an action through any other Controller (one kept by a
// finalizer, an `atexit` handler or a thread of the bot) is refused, so that
// nothing acts after a round's close or after the last round. Queries are not
// affected. Outside matches (the binding layer used on its own) every
// Controller may act.

#include <cstdint>

namespace orlix::bindings {

inline constexpr const char* kNotYourTurn = "Unit can act only during its own turn";

namespace detail {
inline bool turns_enforced = false;
inline std::uint32_t acting_unit = 0;  // 0: no unit's turn (ids start at 1)
}  // namespace detail

// Called by the runner when a match starts; stays in force for the process.
inline void enforce_unit_turns() { detail::turns_enforced = true; }
inline void begin_unit_turn(std::uint32_t unit_id) { detail::acting_unit = unit_id; }
inline void end_unit_turn() { detail::acting_unit = 0; }

inline bool may_act(std::uint32_t unit_id) {
  return !detail::turns_enforced || (unit_id != 0 && detail::acting_unit == unit_id);
}

}  // namespace orlix::bindings
