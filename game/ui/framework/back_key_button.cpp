#include "game/ui/framework/back_key_button.h"

#include <algorithm>
#include <vector>

#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/button.h"

namespace {

// Where a node comes in the drawing order: its place among its siblings, then its parent's, up
// to the root. Compared from the root down, a later path draws later, over the earlier ones.
std::vector<int> drawingPath(const kiln::SceneNode& node) {
    std::vector<int> path;
    for (const kiln::SceneNode* at = &node; at != nullptr; at = at->parent()) {
        path.push_back(at->siblingIndex());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void BackKeyButton::describe(kiln::TypeBuilder<BackKeyButton>&) {}

bool BackKeyButton::PressTopmost(kiln::Engine& p_engine) {
    BackKeyButton* topmost = nullptr;
    std::vector<int> topmostPath;
    for (BackKeyButton* marked : p_engine.findObjectsOfType<BackKeyButton>()) {
        std::vector<int> path = drawingPath(marked->node());
        if (topmost == nullptr || path > topmostPath) {
            topmost = marked;
            topmostPath = std::move(path);
        }
    }
    if (topmost == nullptr) return false;
    auto* button = topmost->gameObject().getComponent<kiln::ui::Button>();
    if (button == nullptr) {
        kiln::log::error("BackKeyButton on " + topmost->gameObject().name() + ": no button");
        return true;
    }
    button->click();
    return true;
}
