// --autoplay: the autopilot plays the game through the same input a player gives.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kiln {
class Engine;
class Input;
}  // namespace kiln

using InputSource = std::function<void(kiln::Input&, std::uint64_t frame)>;

// The autopilot for `engine`, as an input source to hand to the application, picking gates as
// `gateStrategy` ("best" or "leftmost") says; nothing, after one error line, in a build without the
// autopilot. `engine` must outlive the source.
InputSource makeAutoplayInput(kiln::Engine& engine, std::string_view gateStrategy);
