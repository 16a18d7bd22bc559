/*
 * Builds an error panel from engine objects and reuses one that is already up. Show looks for an
 * existing screen first and only changes its text; otherwise it creates the canvas, panel, labels
 * and button. The component sits on the canvas object, so destroying that object on a click
 * removes the whole screen.
 */
#include "game/ui/load_error/load_error_screen.h"

#include "game/core/game_manager.h"
#include "game/ui/framework/coded_overlay.h"
#include "kiln/core/engine.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace {

using coded_overlay::label;
using coded_overlay::stretch;

// Above the game's canvases and the screen fader.
constexpr int kErrorScreenSortingOrder = 1000;

}  // namespace

LoadErrorScreen& LoadErrorScreen::Show(kiln::Engine& engine, const std::string& sceneName) {
    using namespace kiln;
    if (auto* shown = engine.findObjectOfType<LoadErrorScreen>()) {
        shown->SetMessage(sceneName);
        return *shown;
    }
    SceneObject& canvas = coded_overlay::canvas(engine, "Load Error", kErrorScreenSortingOrder);
    SceneObject& panel = engine.createObject("Panel", &canvas.node());
    stretch(panel, {0, 0}, {1, 1});
    panel.addComponent<ui::Image>().setColor({0.06f, 0.07f, 0.1f, 0.96f});
    auto& screen = canvas.addComponent<LoadErrorScreen>();
    label(panel, "Title", {0.05f, 0.55f}, {0.95f, 0.7f}, 72).setText("Something went wrong");
    label(panel, "Message", {0.05f, 0.42f}, {0.95f, 0.55f}, 44);
    // Has to come after the "Message" label exists: SetMessage finds it by the path
    // "Panel/Message", so renaming either object here breaks the lookup.
    screen.SetMessage(sceneName);

    SceneObject& button = engine.createObject("Back", &panel.node());
    stretch(button, {0.2f, 0.28f}, {0.8f, 0.36f});
    button.addComponent<ui::Image>().setColor({0.16f, 0.62f, 0.36f, 1.0f});
    button.addComponent<ui::Button>().onClick.add(&screen, &LoadErrorScreen::OnClickBack);
    label(button, "Label", {0, 0}, {1, 1}, 48).setText(kBackText);
    return screen;
}

void LoadErrorScreen::SetMessage(const std::string& sceneName) {
    // Stored even when the label is not found, so message() still reports the failure.
    m_message = "The level '" + sceneName + "' could not be loaded.";
    if (kiln::SceneNode* text = gameObject().node().find("Panel/Message")) {
        if (auto* shown = text->object().getComponent<kiln::ui::Text>()) shown->setText(m_message);
    }
}

void LoadErrorScreen::OnClickBack() {
    // The object is gone only at the end of the frame, so engine() can still be used for the call
    // below.
    engine().Destroy(gameObject());
    GameManager::instance(engine())->BackToMainMenu();
}
