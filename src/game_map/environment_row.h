#pragma once

#include <vector>

#include "game_map/values.h"

namespace orlix {

// One row of ground as a map file gives it, x = 0 first.
using EnvironmentRow = std::vector<Environment>;

}  // namespace orlix
