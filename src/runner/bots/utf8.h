#pragma once
// Strict UTF-8 checking for bot file names and contents.

#include <string_view>

namespace orlix::runner {

// Whether `bytes` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
bool is_valid_utf8(std::string_view bytes);

}  // namespace orlix::runner
