/*
 * Registers a canvas with its engine's UiSystem while it is enabled.
 */
#include "kiln/ui/canvas.h"

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_fields.h"
#include "kiln/ui/ui_system.h"

namespace kiln::ui {

void Canvas::describe(TypeBuilder<Canvas>& type) {
    type.field("renderMode", &Canvas::renderMode_).field("sortingOrder", &Canvas::sortingOrder_);
}

void Canvas::OnEnable() {
    UiSystem::of(gameObject().engine()).addCanvas(*this);
}

void Canvas::OnDisable() {
    // Only looks the system up: disabling must not create one just to remove a canvas from it.
    if (UiSystem* system = gameObject().engine().system<UiSystem>()) system->removeCanvas(*this);
}

}  // namespace kiln::ui
