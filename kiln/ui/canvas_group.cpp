/*
 * Holds the group's settings and keeps its alpha within 0 to 1.
 */
#include "kiln/ui/canvas_group.h"

#include <algorithm>

#include "kiln/core/type_registry.h"

namespace kiln::ui {

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& type) {
    type.field("alpha", &CanvasGroup::alpha_)
        .field("interactable", &CanvasGroup::interactable_)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

// Clamped on reading too, because the described field is bound to alpha_ directly and bypasses
// setAlpha(): a stored 1.5 reads as 1.
float CanvasGroup::alpha() const {
    return std::clamp(alpha_, 0.0f, 1.0f);
}

void CanvasGroup::setAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace kiln::ui
