/*
 * Drives one screen through its view and model. InitUI must run first, because the other methods
 * use both references without a check. After that, showing and hiding go to the view, while
 * sibling order, the showing flag and the tutorial go to the model.
 */
#include "game/ui/framework/mvc_ui_controller.h"

#include "kiln/base/errors.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"

namespace Vantorel {

void MVCUIController::describe(kiln::TypeBuilder<MVCUIController>& type) {
    type.field("_canvas", &MVCUIController::_canvas)
        .field("siblingIndex", &MVCUIController::siblingIndex)
        .method("ShowUI", &MVCUIController::ShowUI)
        .method("HideUI", &MVCUIController::HideUI);
}

void MVCUIController::InitUI(kiln::Ref<MVCUIModel> p_newModel, kiln::Ref<MVCUIView> p_newView) {
    m_mvcUIView = p_newView;
    m_mvcUIModel = p_newModel;
    kiln::Camera* mainCamera = kiln::Camera::main(engine());
    // The pair is already stored when this throws, but the event is not raised and isInitialized
    // stays false.
    if (!mainCamera) throw kiln::CallbackError("no main camera to keep the screen's view under");
    p_newView->node().setParent(&mainCamera->node(), true);
    // Listeners run while isInitialized is still false, though the view and the model can already
    // be used.
    onUIINstantiated.raise();
    isInitialized = true;
}

void MVCUIController::ShowUI() {
    m_mvcUIView->ShowUI();
    if (siblingIndex == -1) {
        m_mvcUIModel->node().setAsLastSibling();
    } else {
        m_mvcUIModel->node().setSiblingIndex(siblingIndex);
    }
}

void MVCUIController::HideUI() {
    m_mvcUIView->HideUI();
}

bool MVCUIController::IsShowing() const {
    return m_mvcUIModel->parentDisplay->object().activeSelf();
}

void MVCUIController::SetParent(kiln::SceneNode& p_newParent) {
    // The display node's parent is moved rather than the node itself, so the whole holder goes
    // along with it.
    kiln::SceneNode* holder = m_mvcUIModel->parentDisplay->parent();
    if (!holder) throw kiln::CallbackError("the display node has no parent to move");
    holder->setParent(&p_newParent, false);
}

void MVCUIController::PlayTutorial(MVCUIController& p_controller, float p_timer) {
    p_controller.ShowTutorial(p_timer);
}

void MVCUIController::ShowTutorial(float p_timer) {
    m_mvcUIModel->ShowTimedTutorial(p_timer);
}

}  // namespace Vantorel
