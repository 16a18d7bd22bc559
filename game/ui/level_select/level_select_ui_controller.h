// LevelSelectUIController: the level-select screen, a tool screen for designer-bound calls. It
// places the screen under its canvas before its first frame (shown as its template was saved)
// and fills the list on request: one button per level, those up to the current level pressable.
// A press only logs the chosen level.
#pragma once

#include <vector>

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/level_select/level_button.h"
#include "game/ui/level_select/level_select_ui_model.h"
#include "game/ui/level_select/level_select_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class LevelSelectUIController : public MVCUIController {
public:
    static void describe(kiln::TypeBuilder<LevelSelectUIController>& type);

    void InstantiateUI() override;
    // Appends `p_numberOfLevels` buttons showing 1, 2, ... after those made before; buttons
    // past `p_currentLevel` (counted from 0) cannot be pressed.
    void InitializeLevelSelect(int p_numberOfLevels, int p_currentLevel);
    // Ten levels, the sixth the current one.
    void TestLevels();

    const std::vector<kiln::Ref<LevelButton>>& buttons() const { return allButtons; }

    void Start() override;
    // Stops listening to the buttons for good: enabling the controller again does not listen
    // anew.
    void OnDisable() override;

private:
    void OnClickLevel(int p_levelNumber);
    void UnlistenToAllButtons();

    kiln::TemplateRef<LevelSelectUIModel> m_levelSelectUIModel;
    kiln::Ref<LevelSelectUIView> m_levelSelectUIView;
    // The object template of one level button.
    kiln::TemplateRef<LevelButton> m_levelButton;
    std::vector<kiln::Ref<LevelButton>> allButtons;
};

}  // namespace Vantorel
