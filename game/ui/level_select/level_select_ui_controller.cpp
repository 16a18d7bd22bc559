#include "game/ui/level_select/level_select_ui_controller.h"

#include <string>

#include "kiln/core/engine.h"
#include "kiln/core/errors.h"
#include "kiln/core/log.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

void LevelSelectUIController::describe(kiln::TypeBuilder<LevelSelectUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_levelSelectUIModel", &LevelSelectUIController::m_levelSelectUIModel)
        .field("m_levelButton", &LevelSelectUIController::m_levelButton)
        .method("TestLevels", &LevelSelectUIController::TestLevels);
}

void LevelSelectUIController::Start() {
    InstantiateUI();
}

void LevelSelectUIController::OnDisable() {
    UnlistenToAllButtons();
}

void LevelSelectUIController::InstantiateUI() {
    LevelSelectUIView::Create(_canvas, *m_levelSelectUIModel, [this](LevelSelectUIView& p_view) {
        m_levelSelectUIView = kiln::Ref<LevelSelectUIView>(p_view);
        InitUI(kiln::Ref<MVCUIModel>(p_view.UIModel()), kiln::Ref<MVCUIView>(p_view));
    });
}

void LevelSelectUIController::InitializeLevelSelect(int p_numberOfLevels, int p_currentLevel) {
    for (int i = 0; i < p_numberOfLevels; ++i) {
        kiln::SceneObject& copy = kiln::engine().instantiate((*m_levelButton).gameObject());
        LevelButton& button = *copy.getComponent<LevelButton>();
        button.SetIndex(i);
        m_levelSelectUIView->ParentLevelButtonToScrollRect(button);
        allButtons.emplace_back(button);
        button.onClick.add(this, &LevelSelectUIController::OnClickLevel);
        if (i > p_currentLevel) button.myButton->setInteractable(false);
    }
}

void LevelSelectUIController::TestLevels() {
    InitializeLevelSelect(10, 5);
}

void LevelSelectUIController::OnClickLevel(int p_levelNumber) {
    kiln::log::error("Level " + std::to_string(p_levelNumber) + " Selected");
}

void LevelSelectUIController::UnlistenToAllButtons() {
    for (const kiln::Ref<LevelButton>& button : allButtons) {
        if (LevelButton* listened = button.get()) {
            listened->onClick.remove(this, &LevelSelectUIController::OnClickLevel);
        }
    }
}

}  // namespace Vantorel
