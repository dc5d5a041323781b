#pragma once
// The message of a rule failure, for comparing results of the Controller's
// work in tests; "<no failure>" when the work succeeded.

#include <string_view>

#include "game/rule_failure.h"

namespace orlix::bindings {

template <typename T>
std::string_view failure(const RuleResult<T>& result) {
  return result ? std::string_view("<no failure>") : result.error().message;
}

}  // namespace orlix::bindings
