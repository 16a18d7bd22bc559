/*
 * Turns the events that end a level into one result and shows it after a delay. ShowWinUI and
 * ShowLoseUI first ask Decide, which accepts only the first result, then start a named task that
 * waits and calls ShowResult. Leaving the level stops those tasks and blocks new results until the
 * next level has loaded. The view must exist before a result arrives, since these paths use it
 * without a check.
 */
#include "game/ui/post_game/post_game_ui_controller.h"

#include <cstdint>
#include <string>

#include "game/core/game_manager.h"
#include "game/core/player_data.h"
#include "game/level/breakable_glass.h"
#include "game/level/finish_line.h"
#include "game/level/gumball_machine.h"
#include "game/level/level.h"
#include "kiln/base/log.h"
#include "kiln/core/type_registry.h"

namespace Vantorel {

namespace {
constexpr float kResultDelaySeconds = 2.0f;
}  // namespace

// Hit point changes pass through OnPlayerBump, which lets only 0 or less count as a loss; the win
// and lose events go straight to the show methods.
PostGameUIController::PostGameUIController()
    : m_subscriptions(this,
                      {
                          {PlayerData::onPlayerReduceHP, &PostGameUIController::OnPlayerBump},
                          {GumballMachine::onDone, &PostGameUIController::ShowWinUI},
                          {FinishLine::onReachedFinishLineEmpty, &PostGameUIController::ShowLoseUI},
                          {BreakableGlass::onGameOver, &PostGameUIController::ShowLoseUI},
                          {GameManager::onLeavingLevel, &PostGameUIController::OnLeavingLevel},
                          {Level::onLevelLoaded, &PostGameUIController::OnLevelLoaded},
                      }) {}

void PostGameUIController::describe(kiln::TypeBuilder<PostGameUIController>& type) {
    type.inherits<MVCUIController>()
        .field("m_postGameUIModel", &PostGameUIController::m_postGameUIModel)
        .method("ShowLoseUI", &PostGameUIController::ShowLoseUI)
        .method("ShowWinUI", &PostGameUIController::ShowWinUI);
}

void PostGameUIController::Start() {
    InstantiateUI();
}

void PostGameUIController::InstantiateUI() {
    PostGameUIView::Create(_canvas, *m_postGameUIModel, [this](PostGameUIView& p_view) {
        m_postGameUIView = kiln::Ref<PostGameUIView>(&p_view);
        p_view.Subscribe(*this);
        InitUI(p_view.UIModel(), p_view);
        p_view.HideUI();
    });
}

void PostGameUIController::OnDestroy() {
    // A screen that was never created has no one to unsubscribe from.
    if (m_postGameUIView) m_postGameUIView->Unsubscribe(*this);
}

void PostGameUIController::OnPlayerBump(int p_currentHP) {
    if (p_currentHP <= 0) ShowLoseUI();
}

void PostGameUIController::OnLeavingLevel() {
    // The flag refuses results that arrive from now on, and the two stops drop a wait already
    // running. The names must match those given to startTask.
    m_isLeavingLevel = true;
    stopTask("DelayedWinUI");
    stopTask("DelayedLoseUI");
}

// Reopens the level for a result. m_isWon keeps its old value until Decide accepts the next one,
// so it means something only while m_isDecided is true.
void PostGameUIController::OnLevelLoaded(kiln::SceneNode&) {
    m_isLeavingLevel = false;
    m_isDecided = false;
}

bool PostGameUIController::Decide(bool p_won) {
    // Tested first, so events during leaving are refused without a warning. Otherwise, a win
    // followed by a loss logs "already won", returns false and leaves m_isWon true.
    if (m_isLeavingLevel) return false;
    if (m_isDecided) {
        kiln::log::warning(std::string("The level is already ") + (m_isWon ? "won" : "lost") +
                           "; a later " + (p_won ? "win" : "loss") + " is ignored");
        return false;
    }
    m_isDecided = true;
    m_isWon = p_won;
    return true;
}

void PostGameUIController::ShowLoseUI() {
    if (!Decide(false)) return;
    // The tap button goes off at once, before the wait; the win path switches it on in its task.
    m_postGameUIView->DisableTap();
    kiln::log::progress(kiln::LogLevel::Error, "DEADS");
    startTask("DelayedLoseUI", DelayedLoseUI(kResultDelaySeconds));
}

void PostGameUIController::ShowWinUI() {
    if (!Decide(true)) return;
    startTask("DelayedWinUI", DelayedWinUI(kResultDelaySeconds));
}

void PostGameUIController::OnClickPlay() {
    kiln::log::progress(kiln::LogLevel::Error, "CLICK PLAY");
    // Passes on the result stored by Decide, not one read from the panel on show.
    onClickedContinue.raise(m_isWon);
    HideUI();
}

kiln::Task PostGameUIController::DelayedWinUI(float p_delayTime) {
    m_postGameUIView->EnableTap();
    co_await kiln::Wait{p_delayTime};
    ShowResult(true);
}

kiln::Task PostGameUIController::DelayedLoseUI(float p_delayTime) {
    co_await kiln::Wait{p_delayTime};
    ShowResult(false);
}

// Level numbers are stored from 0, so level 0 in play is shown as "Level 1"; the addition is done
// in 64 bits to keep it from overflowing an int.
void PostGameUIController::ShowResult(bool p_won) {
    PostGameUIView& view = *m_postGameUIView;
    view.ShowUI();
    if (p_won) {
        view.ShowWinUI();
    } else {
        view.ShowLoseUI();
    }
    view.MakeLastSibling();
    // The level has not advanced yet: this is the one just played, counted from 1.
    view.DisplayCurrentLevel(static_cast<int>(std::int64_t{PlayerData::levelInPlay()} + 1));
    // A lost level keeps none of its coins: the total is what stays saved.
    view.DisplayMoneyDetails(PlayerData::moneyCollectedPerLevel,
                             p_won ? PlayerData::currentMoney : PlayerData::SavedMoney());
    // Raised last, so listeners find the panel, level and money already set.
    onResultShown.raise(p_won);
}

}  // namespace Vantorel
