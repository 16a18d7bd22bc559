/*
 * Builds the HUD's view at start, joins it to the restart listener and the game's events, and
 * leaves it hidden until ShowUI. Later calls go through m_ingameUIView, which the creation
 * callback sets, so Start must have run before the HUD is shown or a level announces itself.
 * OnDestroy undoes both kinds of link.
 */
#include "game/ui/ingame/ingame_ui_controller.h"

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

IngameUIController::IngameUIController()
    : m_subscriptions(this, {
                                {Level::onLevelLoaded, &IngameUIController::OnLevelLoaded},
                            }) {}

void IngameUIController::describe(kiln::TypeBuilder<IngameUIController>& type) {
    type.inherits<MVCUIController>().field("m_ingameUIModel", &IngameUIController::m_ingameUIModel);
}

void IngameUIController::Start() {
    InstantiateUI();
}

void IngameUIController::InstantiateUI() {
    // Create runs the callback before it returns, so m_ingameUIView is set once this call is over.
    IngameUIView::Create(_canvas, *m_ingameUIModel, [this](IngameUIView& p_view) {
        m_ingameUIView = kiln::Ref<IngameUIView>(&p_view);
        p_view.Subscribe(*this);
        InitUI(p_view.UIModel(), p_view);
        // The HUD follows the game's events from its creation until the controller goes, shown
        // or hidden.
        IngameUIView::GameEventLinks().link(p_view);
        HideUI();
    });
}

void IngameUIController::ShowUI() {
    MVCUIController::ShowUI();
    // None of the linked game events carries the level, so its number is brought up to date here.
    m_ingameUIView->SetLevelText(PlayerData::levelInPlay());
    m_ingameUIView->SetBallText(PlayerData::currentBalls);
    m_ingameUIView->SetMoneyText(PlayerData::currentMoney);
}

void IngameUIController::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    // The starting point belongs to the level that announces itself.
    const Level* level = p_startingPos.object().getComponentInParent<Level>();
    IngameUIView& view = *m_ingameUIView;
    // The target goes first: setting it redraws nothing, and SetBallText reads it for both text
    // and colour. Without a level the target is 0 and the count stands alone.
    view.SetBallsTarget(level ? level->FirstPanelRequired() : 0);
    view.SetBallText(PlayerData::currentBalls);
}

void IngameUIController::OnClickRestart() {
    HideUI();
}

void IngameUIController::OnDestroy() {
    IngameUIView* view = m_ingameUIView.get();
    // There is no view to unlink when Start never ran.
    if (!view) return;
    view->Unsubscribe(*this);
    IngameUIView::GameEventLinks().unlink(*view);
}

}  // namespace Vantorel
