/*
 * Gathers the clicks of the post-game screen's two buttons into one event, so a listener handles
 * continuing in a single place.
 */
#include "game/ui/post_game/post_game_ui_model.h"

#include "kiln/core/type_registry.h"

// Both rows lead to the same handler, and nothing tells listeners which button was clicked. The
// buttons are named by field because neither is assigned yet at construction.
PostGameUIModel::PostGameUIModel()
    : m_subscriptions(this, {
                                {&PostGameUIModel::btnPlay, &kiln::ui::Button::onClick,
                                 &PostGameUIModel::OnClickPlay},
                                {&PostGameUIModel::btnTap, &kiln::ui::Button::onClick,
                                 &PostGameUIModel::OnClickPlay},
                            }) {}

void PostGameUIModel::describe(kiln::TypeBuilder<PostGameUIModel>& type) {
    // Template data finds the widgets by these strings, so renaming one means changing the
    // template too.
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnPlay", &PostGameUIModel::btnPlay)
        .field("btnTap", &PostGameUIModel::btnTap)
        .field("goWin", &PostGameUIModel::goWin)
        .field("goLose", &PostGameUIModel::goLose)
        .field("txtMoneyCollectedOnCurrentLevel", &PostGameUIModel::txtMoneyCollectedOnCurrentLevel)
        .field("txtCurrentMoney", &PostGameUIModel::txtCurrentMoney)
        .field("txtLevel", &PostGameUIModel::txtLevel);
}

void PostGameUIModel::OnClickPlay() {
    onClickPlay.raise();
}
