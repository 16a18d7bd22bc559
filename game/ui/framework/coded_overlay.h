// The pieces of the screens the game builds in code rather than reads from files (the load error
// screen, the strip of a failed save), so that they show even when the files are what is damaged.
#pragma once

#include <glm/vec2.hpp>

namespace kiln {
class Engine;
class SceneObject;
namespace ui {
class RectNode;
class Text;
}  // namespace ui
}  // namespace kiln

namespace coded_overlay {

// A canvas named `name` in `engine`, in the phone's upright frame (1080 × 1920, as the game's
// own screens are laid out), drawn over every canvas of a lower `sortingOrder`.
kiln::SceneObject& canvas(kiln::Engine& engine, const char* name, int sortingOrder);
// Lays `object` over the part of its parent from `min` to `max` (fractions of its size).
kiln::ui::RectNode& stretch(kiln::SceneObject& object, glm::vec2 min, glm::vec2 max);
// A white text centred over that part of `parent`, which lets taps through.
kiln::ui::Text& label(kiln::SceneObject& parent, const char* name, glm::vec2 min, glm::vec2 max,
                      float size);

}  // namespace coded_overlay
