// IngameUIController: the HUD shown while a level is played. Its texts and progress bar follow
// the game's money, ball and progress events from creation on, whether it shows or not, and
// showing it fills the texts in afresh. Each level start sets the ball counter's target, the
// count the level's first glass panel needs.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/ingame/ingame_ui_model.h"
#include "game/ui/ingame/ingame_ui_view.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class IngameUIController : public MVCUIController, public IngameUIView::IListener {
public:
    IngameUIController();

    static void describe(kiln::TypeBuilder<IngameUIController>& type);

    void InstantiateUI() override;
    // Shows the HUD (and places it), then writes level, balls and money from PlayerData.
    void ShowUI() override;
    // Hides the HUD; the level itself is restarted by the button's own wiring.
    void OnClickRestart() override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);

    kiln::TemplateRef<IngameUIModel> m_ingameUIModel;
    kiln::Ref<IngameUIView> m_ingameUIView;

    kiln::Subscriptions m_subscriptions;
};

}  // namespace Vantorel
