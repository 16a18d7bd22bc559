#include "game/ui/post_game/post_game_ui_model.h"

#include "kiln/core/type_registry.h"

void PostGameUIModel::describe(kiln::TypeBuilder<PostGameUIModel>& type) {
    type.inherits<Vantorel::MVCUIModel>()
        .field("btnPlay", &PostGameUIModel::btnPlay)
        .field("btnTap", &PostGameUIModel::btnTap)
        .field("goWin", &PostGameUIModel::goWin)
        .field("goLose", &PostGameUIModel::goLose)
        .field("txtMoneyCollectedOnCurrentLevel", &PostGameUIModel::txtMoneyCollectedOnCurrentLevel)
        .field("txtCurrentMoney", &PostGameUIModel::txtCurrentMoney)
        .field("txtLevel", &PostGameUIModel::txtLevel);
}

void PostGameUIModel::OnEnable() {
    btnPlay->onClick.add(this, &PostGameUIModel::OnClickPlay);
    btnTap->onClick.add(this, &PostGameUIModel::OnClickPlay);
}

void PostGameUIModel::OnDisable() {
    btnPlay->onClick.remove(this, &PostGameUIModel::OnClickPlay);
    btnTap->onClick.remove(this, &PostGameUIModel::OnClickPlay);
}

void PostGameUIModel::OnClickPlay() {
    onClickPlay.raise();
}
