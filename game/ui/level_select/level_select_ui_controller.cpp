/*
 * Builds the level-select screen on Start and refills its list each time OpenLevelSelect runs. A
 * refill drops the old buttons, instantiates one per level from the template, puts it into the
 * view's list, links its press to OnClickLevel and locks it if it lies past the current level.
 * Pictures follow from a cache keyed by scene name. Clearing, unlinking and setting pictures all
 * walk allButtons, and m_levelSelectUIView must be set before buttons are added. Choosing a level
 * hides the screen and plays that level through GameManager.
 */
#include "game/ui/level_select/level_select_ui_controller.h"

#include <string>

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/render_assets.h"
#include "kiln/render/texture.h"

namespace Vantorel {

void LevelSelectUIController::describe(kiln::TypeBuilder<LevelSelectUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_levelSelectUIModel", &LevelSelectUIController::m_levelSelectUIModel)
        .field("m_levelButton", &LevelSelectUIController::m_levelButton)
        .field("m_levelPictures", &LevelSelectUIController::m_levelPictures)
        .method("TestLevels", &LevelSelectUIController::TestLevels)
        .method("OpenLevelSelect", &LevelSelectUIController::OpenLevelSelect);
}

void LevelSelectUIController::Start() {
    InstantiateUI();
}

void LevelSelectUIController::OnDisable() {
    // Only the links go; the buttons themselves stay in allButtons and on the screen.
    UnlistenToAllButtons();
    // A screen that was never created has no one to unsubscribe from.
    if (m_levelSelectUIView) m_levelSelectUIView->Unsubscribe(*this);
}

void LevelSelectUIController::InstantiateUI() {
    LevelSelectUIView::Create(_canvas, *m_levelSelectUIModel, [this](LevelSelectUIView& p_view) {
        // OnDisable tests this reference, which stays empty until the callback has run.
        m_levelSelectUIView = kiln::Ref<LevelSelectUIView>(p_view);
        InitUI(kiln::Ref<MVCUIModel>(p_view.UIModel()), kiln::Ref<MVCUIView>(p_view));
        p_view.Subscribe(*this);
    });
}

void LevelSelectUIController::OpenLevelSelect() {
    // InitializeLevelSelect only appends, so without this a second opening would list the levels
    // twice.
    ClearLevelButtons();
    const GameManager* game = engine().findObjectOfType<GameManager>();
    // The screen still opens in this case, with an empty list.
    if (!game) {
        kiln::log::error("Level select: no GameManager in the loaded scenes, so no levels to list");
    } else {
        InitializeLevelSelect(game->levelCount(), PlayerData::currentLevel);
        for (const kiln::Ref<LevelButton>& button : allButtons) {
            // A button's index is also its level's place in the scene names: the button showing 3
            // has index 2 and takes the name at position 2.
            const std::string& scene = kiln::at(game->levelSceneNames(), button->index());
            // A level without a picture keeps whatever image the button template has.
            if (auto picture = LevelPicture(scene)) button->SetImageTexture(picture);
        }
    }
    ShowUI();
}

void LevelSelectUIController::InitializeLevelSelect(int p_numberOfLevels, int p_currentLevel) {
    // Indices start at 0 on every call, and a count of 0 or less adds nothing. With 10 levels and
    // a current level of 5, indices 0 to 5 can be pressed and 6 to 9 are locked.
    for (int i = 0; i < p_numberOfLevels; ++i) {
        kiln::SceneObject& copy = engine().instantiate((*m_levelButton).gameObject());
        LevelButton& button = *copy.getComponent<LevelButton>();
        button.SetIndex(i);
        m_levelSelectUIView->ParentLevelButtonToScrollRect(button);
        allButtons.emplace_back(button);
        ButtonLinks().link(button, *this);
        button.SetLocked(i > p_currentLevel);
    }
}

void LevelSelectUIController::TestLevels() {
    InitializeLevelSelect(10, 5);
}

void LevelSelectUIController::OnClickLevel(int p_levelNumber) {
    kiln::log::progress(kiln::LogLevel::Error,
                        "Level " + std::to_string(p_levelNumber) + " Selected");
    GameManager* game = engine().findObjectOfType<GameManager>();
    // Thrown before HideUI, so the list stays open when the level cannot be played.
    if (!game) throw kiln::CallbackError("no GameManager in the loaded scenes to play the level");
    HideUI();
    game->PlayLevel(p_levelNumber);
}

void LevelSelectUIController::OnClickClose() {
    HideUI();
}

const kiln::SourceLinks<LevelButton, LevelSelectUIController>&
LevelSelectUIController::ButtonLinks() {
    // Linking and unlinking share this one table, so whatever link adds, unlink removes.
    static const kiln::SourceLinks<LevelButton, LevelSelectUIController> links{
        {&LevelButton::onClick, &LevelSelectUIController::OnClickLevel}};
    return links;
}

void LevelSelectUIController::UnlistenToAllButtons() {
    for (const kiln::Ref<LevelButton>& button : allButtons) {
        // A reference whose button no longer exists yields null and is skipped.
        if (LevelButton* listened = button.get()) {
            ButtonLinks().unlink(*listened, *this);
        }
    }
}

void LevelSelectUIController::ClearLevelButtons() {
    // Done first, while the references in allButtons still lead to the buttons that have to be
    // unlinked.
    UnlistenToAllButtons();
    for (const kiln::Ref<LevelButton>& button : allButtons) {
        // Off at once, so that the list lays out without it; gone at the end of the frame.
        if (LevelButton* old = button.get()) {
            old->gameObject().setActive(false);
            engine().Destroy(old->gameObject());
        }
    }
    allButtons.clear();
}

std::shared_ptr<const kiln::Sprite> LevelSelectUIController::LevelPicture(
    const std::string& p_sceneName) {
    if (auto cached = m_pictureCache.find(p_sceneName); cached != m_pictureCache.end())
        return cached->second;
    // This puts a null entry into the cache before loading. If the load fails the entry stays
    // null, so later requests for the same scene return null at once, with no new attempt and no
    // second log line.
    std::shared_ptr<const kiln::Sprite>& picture = m_pictureCache[p_sceneName];
    std::string error;
    // With the folder "pics" and the scene "Level3", the path is "pics/Level3.png".
    std::shared_ptr<kiln::Texture> texture = kiln::RenderAssets::of(engine()).texture(
        m_levelPictures + "/" + p_sceneName + ".png", error);
    if (!texture) {
        kiln::log::error("Level select: no picture of level " + p_sceneName + ": " + error);
        return picture;
    }
    auto sprite = std::make_shared<kiln::Sprite>();
    sprite->name = p_sceneName;
    // The sprite covers the whole texture. Its size is read here because the pointer is moved away
    // below.
    sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    sprite->texture = std::move(texture);
    picture = std::move(sprite);
    return picture;
}

}  // namespace Vantorel
