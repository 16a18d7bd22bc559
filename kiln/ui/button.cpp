/*
 * Decides whether a button can be used, delivers its clicks and tints its graphic. Both click()
 * and refreshTint() ask isInteractable() afresh, so a change in a canvas group needs no
 * notification to the buttons below it.
 */
#include "kiln/ui/button.h"

#include <string>

#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/ui_fields.h"

namespace kiln::ui {

void Button::describe(TypeBuilder<Button>& type) {
    type.field("interactable", &Button::interactable_)
        .field("targetGraphic", &Button::targetGraphic_)
        .field("normalColor", &Button::normalColor_)
        .field("pressedColor", &Button::pressedColor_)
        .field("disabledColor", &Button::disabledColor_)
        .field("onClick", &Button::calls_);
}

// Walks from the button's own node to the root; the first enabled group that refuses ends the
// search.
bool Button::isInteractable() const {
    if (!interactable_) return false;
    for (const SceneNode* at = &node(); at; at = at->parent()) {
        bool stop = false;
        for (const CanvasGroup* group : at->object().getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->interactable()) return false;
            // Only noted here, so the remaining groups on this same object are still asked before
            // the walk stops.
            stop = stop || group->ignoreParentGroups();
        }
        if (stop) break;
    }
    return true;
}

void Button::setColors(glm::vec4 normal, glm::vec4 pressed, glm::vec4 disabled) {
    normalColor_ = normal;
    pressedColor_ = pressed;
    disabledColor_ = disabled;
}

bool Button::click() {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    // The button may be destroyed by what it calls: keep to what it held at the click.
    const Ref<Button> self(this);
    // A copy, because a call may change the list or destroy the button that holds it.
    const std::vector<MethodCall> calls = calls_;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        calls[i].invoke(*this, "onClick[" + std::to_string(i) + "]");
        // Still counts as delivered, but onClick was destroyed with the button and must not be
        // touched.
        if (!self) return true;
    }
    onClick.raise();
    return true;
}

void Button::Awake() {
    // A graphic set earlier, for instance through the scene field, is kept.
    if (!targetGraphic_) targetGraphic_ = Ref<Graphic>(gameObject().getComponent<Graphic>());
}

void Button::OnDisable() {
    // Forgets held pointers, so the button does not come back pressed; pointerUp() ignores a
    // release that arrives later.
    pressCount_ = 0;
    if (Graphic* graphic = targetGraphic_.get()) graphic->setTint(glm::vec4(1.0f));
}

void Button::refreshTint() {
    Graphic* graphic = targetGraphic_.get();
    if (!graphic) return;
    // Not interactable wins over pressed, so a button disabled while held shows the disabled color
    // at once.
    graphic->setTint(!isInteractable() ? disabledColor_ : pressed() ? pressedColor_ : normalColor_);
}

}  // namespace kiln::ui
