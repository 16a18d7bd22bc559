#include "game/ui/ingame/ingame_ui_view.h"

#include <cstdint>
#include <string>

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"

namespace {
// The listener's handlers on the model's buttons.
const kiln::SourceLinks<IngameUIModel, IngameUIView::IListener> kIngameListenerLinks{
    {&IngameUIModel::onClickRestart, &IngameUIView::IListener::OnClickRestart},
};
}  // namespace

void IngameUIView::describe(kiln::TypeBuilder<IngameUIView>& type) {
    type.inherits<Vantorel::MVCUIView>()
        .method("SetLevelText", &IngameUIView::SetLevelText)
        .method("SetBallText", &IngameUIView::SetBallText)
        .method("SetMoneyText", &IngameUIView::SetMoneyText)
        .method("UpdateLevelProgress", &IngameUIView::UpdateLevelProgress);
}

void IngameUIView::Create(const kiln::Ref<kiln::ui::Canvas>& p_canvas,
                          const IngameUIModel& p_assets,
                          const std::function<void(IngameUIView&)>& p_onCreate) {
    CreateView<IngameUIView>("IngameUIView", p_canvas, p_assets, p_onCreate);
}

kiln::Ref<IngameUIModel> IngameUIView::UIModel() const {
    return kiln::refCast<IngameUIModel>(_baseAssetModel);
}

void IngameUIView::Subscribe(IListener& p_listener) {
    kIngameListenerLinks.link(BoundModel<IngameUIModel>(), p_listener);
}

void IngameUIView::Unsubscribe(IListener& p_listener) {
    kIngameListenerLinks.unlink(BoundModel<IngameUIModel>(), p_listener);
}

void IngameUIView::SetLevelText(int p_currentLevel) {
    // Wide enough that the last level number still reads one more.
    BoundModel<IngameUIModel>().txtLevel->setText("Lv. " +
                                                  std::to_string(std::int64_t{p_currentLevel} + 1));
}

void IngameUIView::SetBallText(int p_currentBallCount) {
    BoundModel<IngameUIModel>().txtBall->setText(std::to_string(p_currentBallCount));
}

void IngameUIView::SetMoneyText(int p_currentMoney) {
    BoundModel<IngameUIModel>().txtMoney->setText(std::to_string(p_currentMoney));
}

void IngameUIView::UpdateLevelProgress(float p_val) {
    BoundModel<IngameUIModel>().imgLevelProgress->setFillAmount(p_val);
}

const kiln::ListenerLinks<IngameUIView>& IngameUIView::GameEventLinks() {
    static const kiln::ListenerLinks<IngameUIView> links{
        {PlayerData::onMoneyUpdated, &IngameUIView::SetMoneyText},
        {PlayerData::onBaallsUpdated, &IngameUIView::SetBallText},
        {Level::distanceUpdate, &IngameUIView::UpdateLevelProgress},
    };
    return links;
}

void IngameUIView::OnDestroy() {
    GameEventLinks().unlink(*this);
}
