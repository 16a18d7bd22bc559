/*
 * Writes game values into the HUD's widgets and connects a listener to the model's restart event.
 * Each setter fetches the model through BoundModel, so a call made before Init, or with another
 * kind of model, ends in an engine error instead of a null access. The same setters serve direct
 * calls from the controller and the game's events.
 */
#include "game/ui/ingame/ingame_ui_view.h"

#include <cstdint>
#include <string>

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/type_registry.h"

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
    // Unlike BoundModel, this does not throw on a model of another class.
    return kiln::refCast<IngameUIModel>(_baseAssetModel);
}

void IngameUIView::Subscribe(IListener& p_listener) {
    BoundModel<IngameUIModel>().onClickRestart.add(&p_listener, &IListener::OnClickRestart);
}

void IngameUIView::Unsubscribe(IListener& p_listener) {
    // Removal names the same listener and method that Subscribe added.
    BoundModel<IngameUIModel>().onClickRestart.remove(&p_listener, &IListener::OnClickRestart);
}

// Level 0 reads "Lv. 1". The sum is made in 64 bits, so 2147483647 reads "Lv. 2147483648" instead
// of overflowing an int.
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
    // The value is used as a fraction: 0.25 fills a quarter of the bar.
    BoundModel<IngameUIModel>().imgLevelProgress->setFillAmount(p_val);
}

// The events are static and can outlive this view, so a handler left on them would be called on a
// destroyed object.
void IngameUIView::OnDestroy() {
    PlayerData::onMoneyUpdated.remove(this, &IngameUIView::SetMoneyText);
    PlayerData::onBaallsUpdated.remove(this, &IngameUIView::SetBallText);
    Level::distanceUpdate.remove(this, &IngameUIView::UpdateLevelProgress);
}
