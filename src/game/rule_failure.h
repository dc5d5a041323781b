#pragma once
// A rule failure is a bot's mistake, not an engine fault: it travels as a value
// and the Controller raises it into the bot as GameError.

#include <expected>
#include <string_view>

namespace orlix {

struct RuleFailure {
  std::string_view message;  // always one of the engine's fixed texts
};

template <typename T>
using RuleResult = std::expected<T, RuleFailure>;

inline std::unexpected<RuleFailure> rule_failure(std::string_view message) {
  return std::unexpected(RuleFailure{message});
}

}  // namespace orlix
