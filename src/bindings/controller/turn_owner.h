#pragma once
// Whose turn it is. The runner names the unit whose `run` is executing and
// clears the name when `run` returns; an action through any other Controller
// (one kept by a finalizer, an `atexit` handler or a thread of the bot) is
// refused, so nothing acts after a round's close or after the last round.
// Queries are not affected.

#include <cstdint>

namespace orlix::bindings {

inline constexpr const char* kNotYourTurn = "Unit can act only during its own turn";

namespace detail {
inline std::uint32_t acting_unit = 0;  // 0: no unit's turn (ids start at 1)
}  // namespace detail

inline void begin_unit_turn(std::uint32_t unit_id) { detail::acting_unit = unit_id; }
inline void end_unit_turn() { detail::acting_unit = 0; }
inline bool is_unit_turn(std::uint32_t unit_id) {
  return unit_id != 0 && detail::acting_unit == unit_id;
}

}  // namespace orlix::bindings
