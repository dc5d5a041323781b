#pragma once
// The module name of a bot file, from the components of its path relative to
// the bot root.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlix::runner {

// The extension of a file name: what follows its last ".", unless that dot
// is the name's first character (".py" has none).
std::optional<std::string_view> file_extension(std::string_view file_name);

// ["lib", "util.py"] -> "lib.util"; ["lib", "__init__.py"] -> "lib";
// ["__init__.py"] -> ""; ["a", "b.c.py"] -> "a.b.c" (only the last extension
// goes). The last component must have an extension.
std::string module_name(const std::vector<std::string>& relative_components);

}  // namespace orlix::runner
