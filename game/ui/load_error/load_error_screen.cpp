#include "game/ui/load_error/load_error_screen.h"

#include "game/core/game_manager.h"
#include "game/core/screen_fader.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/ui/button.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_scaler.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"
#include "kiln/ui/text.h"

namespace {

using namespace kiln;

// Above the game's canvases and the screen fader.
constexpr int kSortingOrder = 1000;

ui::RectNode& stretch(SceneObject& object, glm::vec2 min, glm::vec2 max) {
    auto& rect = object.addComponent<ui::RectNode>();
    rect.setAnchors(min, max);
    rect.setSizeDelta({0, 0});
    return rect;
}

ui::Text& label(SceneObject& parent, const char* name, glm::vec2 min, glm::vec2 max, float size) {
    SceneObject& object = parent.engine().createObject(name, &parent.node());
    stretch(object, min, max);
    auto& text = object.addComponent<ui::Text>();
    text.setFontSize(size);
    text.setAlignment(ui::TextAlignment::MiddleCenter);
    text.setColor({1, 1, 1, 1});
    text.setRaycastTarget(false);
    return text;
}

}  // namespace

LoadErrorScreen& LoadErrorScreen::Show(kiln::Engine& engine, const std::string& sceneName) {
    if (auto* shown = engine.findObjectOfType<LoadErrorScreen>()) {
        shown->SetMessage(sceneName);
        return *shown;
    }
    // The phone's upright frame, as the game's own screens use.
    SceneObject& canvas = engine.createObject("Load Error");
    canvas.addComponent<ui::RectNode>();
    canvas.addComponent<ui::Canvas>().setSortingOrder(kSortingOrder);
    auto& scaler = canvas.addComponent<ui::CanvasScaler>();
    scaler.setScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler.setReferenceResolution({1080, 1920});
    scaler.setMatchWidthOrHeight(0.5f);

    SceneObject& panel = engine.createObject("Panel", &canvas.node());
    stretch(panel, {0, 0}, {1, 1});
    panel.addComponent<ui::Image>().setColor({0.06f, 0.07f, 0.1f, 0.96f});
    auto& screen = canvas.addComponent<LoadErrorScreen>();
    label(panel, "Title", {0.05f, 0.55f}, {0.95f, 0.7f}, 72).setText("Something went wrong");
    label(panel, "Message", {0.05f, 0.42f}, {0.95f, 0.55f}, 44);
    screen.SetMessage(sceneName);

    SceneObject& button = engine.createObject("Back", &panel.node());
    stretch(button, {0.2f, 0.28f}, {0.8f, 0.36f});
    button.addComponent<ui::Image>().setColor({0.16f, 0.62f, 0.36f, 1.0f});
    button.addComponent<ui::Button>().onClick.add(&screen, &LoadErrorScreen::OnClickBack);
    label(button, "Label", {0, 0}, {1, 1}, 48).setText(kBackText);
    return screen;
}

void LoadErrorScreen::SetMessage(const std::string& sceneName) {
    m_message = "The level '" + sceneName + "' could not be loaded.";
    if (SceneNode* text = gameObject().node().find("Panel/Message")) {
        if (auto* shown = text->object().getComponent<ui::Text>()) shown->setText(m_message);
    }
}

void LoadErrorScreen::OnClickBack() {
    engine().Destroy(gameObject());
    GameManager::instance(engine())->BackToMainMenu();
}
