// PostGameUIController: the win and lose screen at the end of a level. The first event that
// decides a level (the gumball machine done: won; an empty finish, a glass panel's game over or
// the last hit point lost: lost) starts a 2-second wait, after which the screen shows the win or
// the lose panel with the level and the money; continuing hands that result to the game flow.
// A level has one result: a deciding event after the first is ignored with a warning line.
#pragma once

#include "game/ui/framework/mvc_ui_controller.h"
#include "game/ui/post_game/post_game_ui_model.h"
#include "game/ui/post_game/post_game_ui_view.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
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
    // The level's result, as the first deciding event set it.
    bool m_isWon = false;

    void InstantiateUI() override;
    // Decide the level and start the wait for its panel, unless the level is already decided.
    // Once the level is being left (a Continue or a restart has begun) they are ignored until
    // the next level loads, and a wait still pending is dropped: a result of the old level never
    // shows over the next one.
    void ShowLoseUI();
    void ShowWinUI();
    // Whether a deciding event has come since the level loaded.
    bool IsDecided() const { return m_isDecided; }
    // Logs, hands the result on and hides the screen.
    void OnClickPlay() override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnPlayerBump(int p_currentHP);
    void OnLeavingLevel();
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    // Takes the first result of the level; false, with a warning, for any later one.
    bool Decide(bool p_won);
    kiln::Task DelayedWinUI(float p_delayTime);
    kiln::Task DelayedLoseUI(float p_delayTime);
    // The end of both waits: the screen shows with the level just played and the money.
    void ShowResult(bool p_won);

    bool m_isLeavingLevel = false;
    bool m_isDecided = false;
    kiln::Subscriptions m_subscriptions;
};

}  // namespace Vantorel
