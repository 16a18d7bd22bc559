// The one argument a method called by name may take (animation events, button actions): none,
// a whole number, a number or a string.
#pragma once

#include <string>
#include <variant>

namespace kiln {

using MethodArgument = std::variant<std::monostate, int, float, std::string>;

}  // namespace kiln
