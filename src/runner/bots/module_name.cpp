/*
 * Derives dotted module names from file names, cutting views and copying text only for the final
 * join.
 */
#include "runner/bots/module_name.h"

namespace orlix::runner {

std::optional<std::string_view> file_extension(std::string_view file_name) {
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return file_name.substr(dot + 1);
}

std::string module_name(const std::vector<std::string>& relative_components) {
  std::vector<std::string_view> parts(relative_components.begin(), relative_components.end());
  std::string_view& last = parts.back();
  // The extension goes first, so that "__init__.py" compares equal to "__init__". For the root's
  // own file no parts remain and the name stays empty.
  last = last.substr(0, last.rfind('.'));
  if (last == "__init__") parts.pop_back();
  std::string name;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) name += '.';
    name += parts[i];
  }
  return name;
}

}  // namespace orlix::runner
