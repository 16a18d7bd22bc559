// PostGameUIController: the win and lose screen at the end of a level. The events that decide a
// level each start a 2-second wait, after which the screen shows the win or the lose panel with
// the level and the money; continuing hands the result to the game flow.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game/ui/post_game/post_game_ui_view.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/task.h"
#include "kiln/core/template_ref.h"

namespace Vantorel {

class PostGameUIController : public MVCUIController, public PostGameUIView::IListener {
public:
    PostGameUIController();

    static void describe(kiln::TypeBuilder<PostGameUIController>& type);

    // Raised when the player continues from the screen; true when the level was won.
    static inline kiln::Event<bool> onClickedContinue;
    // Raised when the screen has shown a result; true for a win.
    static inline kiln::Event<bool> onResultShown;

private:
    kiln::TemplateRef<PostGameUIModel> m_postGameUIModel;
    kiln::Ref<PostGameUIView> m_postGameUIView;

public:
    // The result as the screen last decided it: the task that started last sets it.
    bool m_isWon = false;

    void InstantiateUI() override;
    // Start a wait of their own each; nothing cancels a pending one.
    void ShowLoseUI();
    void ShowWinUI();
    // Logs, hands the result on and hides the screen.
    void OnClickPlay() override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerBump(int p_currentHP);
    kiln::Task DelayedWinUI(float p_delayTime);
    kiln::Task DelayedLoseUI(float p_delayTime);
    // The end of both waits: the screen shows with the level just played and the money.
    void ShowResult(bool p_won);

    kiln::Subscriptions m_subscriptions;
};

}  // namespace Vantorel
