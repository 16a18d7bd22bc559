/*
 * Holds the parts of a screen that its controller works on: the canvas group, the objects that can
 * be hidden, and the tutorial hint. Awake fetches the canvas group and Start applies the hideUI
 * setting. The hint runs as a timed task, and m_isTutorialShown keeps it from being started twice.
 */
#include "game/ui/framework/mvc_ui_model.h"

#include "game/ui/framework/ui_config.h"
#include "kiln/base/errors.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/graphic.h"

namespace Vantorel {

namespace {
// Hideable buttons keep taking clicks, so they are only made all but invisible.
constexpr glm::vec4 kHiddenButtonColor{1.0f, 1.0f, 1.0f, 0.001f};
}  // namespace

void MVCUIModel::describe(kiln::TypeBuilder<MVCUIModel>& type) {
    type.field("parentDisplay", &MVCUIModel::parentDisplay)
        .field("hideableUIs", &MVCUIModel::hideableUIs)
        .field("goTutorial", &MVCUIModel::goTutorial)
        .method("ResetTutorial", &MVCUIModel::ResetTutorial)
        .method("ShowHideableUIs", &MVCUIModel::ShowHideableUIs)
        .method("HideHideableUIs", &MVCUIModel::HideHideableUIs)
        .method("ShowTimedTutorial", &MVCUIModel::ShowTimedTutorial);
}

void MVCUIModel::Awake() {
    // SetInteractable uses this reference without a check, so the object needs a CanvasGroup and
    // Awake must have run before that call.
    _canvasGroup =
        kiln::Ref<kiln::ui::CanvasGroup>(gameObject().getComponent<kiln::ui::CanvasGroup>());
}

void MVCUIModel::Start() {
    // The setting is read once here; a later change of hideUI has no effect on this model by
    // itself.
    if (UIConfig::Instance && UIConfig::Instance->hideUI) HideHideableUIs();
}

void MVCUIModel::SetInteractable(bool interactable) {
    _canvasGroup->setInteractable(interactable);
}

void MVCUIModel::HideHideableUIs() {
    for (const kiln::Ref<kiln::SceneObject>& hideable : hideableUIs) {
        kiln::SceneObject& object = *hideable;
        if (auto* button = object.getComponent<kiln::ui::Button>()) {
            kiln::ui::Graphic* target = button->targetGraphic();
            if (!target) {
                // The throw ends the loop: entries before this one are already hidden, those after
                // it are untouched.
                throw kiln::CallbackError("hideable button '" + object.path() +
                                          "' has no target image");
            }
            target->setColor(kHiddenButtonColor);
        } else {
            object.setActive(false);
        }
    }
}

void MVCUIModel::ShowHideableUIs() {
    for (const kiln::Ref<kiln::SceneObject>& hideable : hideableUIs) {
        kiln::SceneObject& object = *hideable;
        if (!object.getComponent<kiln::ui::Button>()) object.setActive(true);
    }
}

void MVCUIModel::ShowTimedTutorial(float p_timer) {
    if (m_isTutorialShown) return;
    // Set before the task starts and left set after the hint is gone, so further calls do nothing
    // until ResetTutorial.
    m_isTutorialShown = true;
    startTask("ShowTutorial", ShowTutorial(p_timer));
}

void MVCUIModel::ResetTutorial() {
    // Only allows the next showing; a hint that is already up is not hidden by this.
    m_isTutorialShown = false;
}

kiln::Task MVCUIModel::ShowTutorial(float p_timer) {
    // Without a hint object the task ends at once, yet the tutorial already counts as shown.
    if (!goTutorial) co_return;
    goTutorial->setActive(true);
    // The task is suspended here while the game runs on; with a timer of 2.5 the hint is switched
    // off about 2.5 seconds later.
    co_await kiln::Wait{p_timer};
    goTutorial->setActive(false);
}

}  // namespace Vantorel
