/*
 * Builds the HUD at start and keeps it hidden until ShowUI is called. Creation hands the new view
 * to a callback, which binds it, links it to the game's events and hides it. From then on restart
 * clicks come back through the listener interface, while money, ball and progress changes go
 * straight to the view.
 */
#include "game/ui/ingame/ingame_ui_controller.h"

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

// The HUD follows the money, the balls and the level's progress from its creation until the
// controller goes, shown or hidden.
IngameUIController::IngameUIController()
    : m_viewLinks({
          {PlayerData::onMoneyUpdated, &IngameUIView::SetMoneyText},
          {PlayerData::onBaallsUpdated, &IngameUIView::SetBallText},
          {Level::distanceUpdate, &IngameUIView::UpdateLevelProgress},
      }) {}

void IngameUIController::describe(kiln::TypeBuilder<IngameUIController>& type) {
    type.inherits<MVCUIController>().field("m_ingameUIModel", &IngameUIController::m_ingameUIModel);
}

void IngameUIController::Start() {
    InstantiateUI();
}

void IngameUIController::InstantiateUI() {
    IngameUIView::Create(_canvas, *m_ingameUIModel, [this](IngameUIView& p_view) {
        m_ingameUIView = kiln::Ref<IngameUIView>(&p_view);
        // CreateView has already run Init by the time this callback is called, so the view has a
        // model to subscribe on.
        p_view.Subscribe(*this);
        InitUI(p_view.UIModel(), p_view);
        m_viewLinks.link(p_view);
        // Has to follow InitUI, which stores the view that HideUI works on.
        HideUI();
    });
}

void IngameUIController::ShowUI() {
    MVCUIController::ShowUI();
    // The level has no entry in m_viewLinks, so its text is brought up to date here, on each show.
    m_ingameUIView->SetLevelText(PlayerData::currentLevel);
    m_ingameUIView->SetBallText(PlayerData::currentBalls);
    m_ingameUIView->SetMoneyText(PlayerData::currentMoney);
}

void IngameUIController::OnClickRestart() {
    HideUI();
}

void IngameUIController::OnDestroy() {
    IngameUIView* view = m_ingameUIView.get();
    if (!view) return;
    view->Unsubscribe(*this);
    m_viewLinks.unlink();
}

}  // namespace Vantorel
