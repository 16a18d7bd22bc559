// MainMenuUIController: the main menu screen, shown at every level start until the player's
// first tap starts the level. A level that loads after a restart starts at once instead: a
// restart goes back into play, not to the menu.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/main_menu/main_menu_ui_model.h"
#include "game/ui/main_menu/main_menu_ui_view.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class IngameUIController;

class MainMenuUIController : public MVCUIController, public MainMenuUIView::IListener {
public:
    MainMenuUIController();

    static void describe(kiln::TypeBuilder<MainMenuUIController>& type);

    // Raised when the player starts the level: the first press after a level load that is not
    // over a UI element.
    static inline kiln::Event<> onGameStarted;

private:
    kiln::TemplateRef<MainMenuUIModel> m_mainMenuUIModel;
    kiln::Ref<MainMenuUIView> m_mainMenuUIView;

public:
    // The HUD, hidden while the menu waits and shown when the level starts.
    kiln::Ref<IngameUIController> m_ingameUIController;

private:
    // Set once the current level has been started; only a level load clears it.
    bool m_hasStarted = false;
    // A restart is on its way: the level it loads starts without the menu.
    bool m_playOnLoad = false;
    // The level has loaded after a restart; it starts on the next frame, once every level-bound
    // component has reset itself.
    bool m_startPending = false;

public:
    void InstantiateUI() override;
    // Whether the level in play has been started; only meaningful once the level has loaded.
    bool HasStarted() const { return m_hasStarted; }
    // The settings button's notice; the button opens the settings screen on its own.
    void OnClickSettings() override;
    void OnDisable() override;
    void Start() override;
    // Watches for the tap that starts the level, whether or not the menu is showing.
    void Update() override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnRestartLevel();
    // Raises the start, blends to the main framing, swaps the menu for the HUD and reports it.
    void StartLevel();

    kiln::Subscriptions m_subscriptions;
};

}  // namespace Vantorel
