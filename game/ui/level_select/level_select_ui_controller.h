// LevelSelectUIController: the level-select screen. It places the screen under its canvas before
// its first frame (shown as its template was saved) and fills the list on request. Opened from
// the main menu, it lists afresh each time one button per level of GameManager's list showing the
// level's picture, those up to the saved level pressable and the later ones locked. Choosing a
// level closes the screen and plays that level; the close button only closes it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/level_select/level_button.h"
#include "game/ui/level_select/level_select_ui_model.h"
#include "game/ui/level_select/level_select_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/template_ref.h"
#include "kiln/render/sprite.h"

namespace kiln {
template <class Source, class Listener>
class SourceLinks;
}  // namespace kiln

namespace Vantorel {

class LevelSelectUIController : public MVCUIController, public LevelSelectUIView::IListener {
public:
    static void describe(kiln::TypeBuilder<LevelSelectUIController>& type);

    void InstantiateUI() override;
    // Opens the screen with a fresh list for GameManager's levels and the saved level: the
    // buttons of an earlier filling are dropped first, so a list is never doubled.
    void OpenLevelSelect();
    // Appends `p_numberOfLevels` buttons showing 1, 2, ... after those made before; buttons
    // past `p_currentLevel` (counted from 0) are locked.
    void InitializeLevelSelect(int p_numberOfLevels, int p_currentLevel);
    // Ten levels, the sixth the current one.
    void TestLevels();
    void OnClickClose() override;

    const std::vector<kiln::Ref<LevelButton>>& buttons() const { return allButtons; }

    void Start() override;
    // Stops listening to the buttons for good: enabling the controller again does not listen
    // anew.
    void OnDisable() override;

private:
    void OnClickLevel(int p_levelNumber);
    // What this screen hears from each level button it made.
    static const kiln::SourceLinks<LevelButton, LevelSelectUIController>& ButtonLinks();
    void UnlistenToAllButtons();
    // Drops the buttons made so far.
    void ClearLevelButtons();
    // The picture of the level scene `p_sceneName` in m_levelPictures, loaded once; empty, with
    // one error line the first time, when there is none.
    std::shared_ptr<const kiln::Sprite> LevelPicture(const std::string& p_sceneName);

    kiln::TemplateRef<LevelSelectUIModel> m_levelSelectUIModel;
    kiln::Ref<LevelSelectUIView> m_levelSelectUIView;
    // The object template of one level button.
    kiln::TemplateRef<LevelButton> m_levelButton;
    // The folder under assets/ holding "<level scene name>.png" for each level, drawn by
    // tools/make_level_pictures.
    std::string m_levelPictures = "sprites/levels";
    std::vector<kiln::Ref<LevelButton>> allButtons;
    std::map<std::string, std::shared_ptr<const kiln::Sprite>> m_pictureCache;
};

}  // namespace Vantorel
