/*
 * Decides when a loaded level starts: by itself after a restart, otherwise on the first press
 * outside the UI. OnRestartLevel sets m_playOnLoad, OnLevelLoaded turns that into m_startPending
 * or shows the menu, and Update acts on the result. Both ways end in StartLevel, which sets
 * m_hasStarted and so blocks further starts until the next load. The view must exist before a
 * level loads without a restart, because OnLevelLoaded writes the level number to it.
 */
#include "game/ui/main_menu/main_menu_ui_controller.h"

#include "game/camera/camera_manager.h"
#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/core/sorn_manager.h"
#include "game/level/level.h"
#include "game/ui/ingame/ingame_ui_controller.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/ui_system.h"

namespace Vantorel {

namespace {
constexpr int kPrimaryPointer = 0;
constexpr int kPrimaryButton = 0;
constexpr float kStartBlendSeconds = 0.5f;
}  // namespace

MainMenuUIController::MainMenuUIController()
    : m_subscriptions(this,
                      {
                          {Level::onLevelLoaded, &MainMenuUIController::OnLevelLoaded},
                          {GameManager::onRestartLevel, &MainMenuUIController::OnRestartLevel},
                      }) {}

void MainMenuUIController::describe(kiln::TypeBuilder<MainMenuUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_mainMenuUIModel", &MainMenuUIController::m_mainMenuUIModel)
        .field("m_ingameUIController", &MainMenuUIController::m_ingameUIController);
}

void MainMenuUIController::OnDisable() {
    // A screen that was never created has no one to unsubscribe from.
    if (m_mainMenuUIView) m_mainMenuUIView->Unsubscribe(*this);
}

void MainMenuUIController::Start() {
    InstantiateUI();
}

void MainMenuUIController::InstantiateUI() {
    MainMenuUIView::Create(_canvas, *m_mainMenuUIModel, [this](MainMenuUIView& p_view) {
        m_mainMenuUIView = kiln::Ref<MainMenuUIView>(&p_view);
        p_view.Subscribe(*this);
        InitUI(p_view.UIModel(), p_view);
        // The menu waits hidden until OnLevelLoaded shows it.
        HideUI();
    });
}

void MainMenuUIController::OnClickSettings() {}

void MainMenuUIController::OnRestartLevel() {
    m_playOnLoad = true;
}

void MainMenuUIController::OnLevelLoaded(kiln::SceneNode&) {
    m_hasStarted = false;
    if (m_playOnLoad) {
        // Used up by one load, so the next load without a restart shows the menu again.
        m_playOnLoad = false;
        m_startPending = true;
    } else {
        m_mainMenuUIView->SetLevelText(PlayerData::levelInPlay());
        ShowUI();
    }
    m_ingameUIController->HideUI();
}

void MainMenuUIController::Update() {
    if (m_startPending) {
        m_startPending = false;
        if (!m_hasStarted) StartLevel();
        return;
    }
    if (m_hasStarted || !engine().input().getMouseButtonDown(kPrimaryButton)) return;
    // A press on a UI element, such as the settings button, must not start the level as well.
    if (kiln::ui::UiSystem::of(engine()).isPointerOverUi(kPrimaryPointer)) return;
    StartLevel();
}

void MainMenuUIController::StartLevel() {
    // Listeners run before the flag below is set, so HasStarted() still returns false for them.
    onGameStarted.raise();
    m_hasStarted = true;
    CameraManager::Instance->TransitionCamera(CameraState::Main, kiln::BlendStyle::EaseIn,
                                              kStartBlendSeconds);
    HideUI();
    SornManager::instance(engine())->CallSornEventGameStart(PlayerData::levelInPlay());
    m_ingameUIController->ShowUI();
}

}  // namespace Vantorel
