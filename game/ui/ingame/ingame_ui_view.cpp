/*
 * Writes the game's values into the widgets of the bound HUD model and passes its restart event to
 * a listener. Two link tables do the joining: one ties the model's event to a listener, the other
 * ties game events to this view's setters. The ball counter also keeps state, as its target and
 * the count last shown decide its text, its colour and whether it bumps.
 */
#include "game/ui/ingame/ingame_ui_view.h"

#include <cmath>
#include <cstdint>
#include <glm/ext/scalar_constants.hpp>
#include <string>

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/subscriptions.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/tween.h"

namespace {
constexpr glm::vec4 kCountColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kTargetMetColour{0.45f, 0.95f, 0.5f, 1.0f};
// A change of count swells the counter by a quarter and back.
constexpr float kBumpSeconds = 0.3f;
constexpr float kBumpGrowth = 0.25f;

// The listener's handlers on the model's buttons.
const kiln::SourceLinks<IngameUIModel, IngameUIView::IListener> kIngameListenerLinks{
    {&IngameUIModel::onClickRestart, &IngameUIView::IListener::OnClickRestart},
};
}  // namespace

void IngameUIView::describe(kiln::TypeBuilder<IngameUIView>& type) {
    type.inherits<Vantorel::MVCUIView>()
        .method("SetLevelText", &IngameUIView::SetLevelText)
        .method("SetBallText", &IngameUIView::SetBallText)
        .method("SetBallsTarget", &IngameUIView::SetBallsTarget)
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
    // BoundModel throws when the view holds no IngameUIModel, so subscribing has to wait until
    // Init has bound one.
    kIngameListenerLinks.link(BoundModel<IngameUIModel>(), p_listener);
}

void IngameUIView::Unsubscribe(IListener& p_listener) {
    // Needs the model still bound, so it has to come before Destroy drops the reference.
    kIngameListenerLinks.unlink(BoundModel<IngameUIModel>(), p_listener);
}

void IngameUIView::SetLevelText(int p_currentLevel) {
    // Wide enough that the last level number still reads one more.
    BoundModel<IngameUIModel>().txtLevel->setText("Lv. " +
                                                  std::to_string(std::int64_t{p_currentLevel} + 1));
}

void IngameUIView::SetBallText(int p_currentBallCount) {
    kiln::ui::Text& text = *BoundModel<IngameUIModel>().txtBall;
    const bool hasTarget = m_ballsTarget > 0;
    text.setText(hasTarget
                     ? std::to_string(p_currentBallCount) + " / " + std::to_string(m_ballsTarget)
                     : std::to_string(p_currentBallCount));
    // Set on every call, so the colour also goes back: with a target of 28, a count of 28 is green
    // and 27 is white again.
    text.setColor(hasTarget && p_currentBallCount >= m_ballsTarget ? kTargetMetColour
                                                                   : kCountColour);
    // The first count replaces -1 without a bump, and showing the same count again, as ShowUI may
    // do, does not bump either.
    const bool changed = m_shownBalls >= 0 && p_currentBallCount != m_shownBalls;
    m_shownBalls = p_currentBallCount;
    // The whole pill swells, under the text; a HUD without one bumps the text alone.
    kiln::SceneNode& counter = text.node().parent() ? *text.node().parent() : text.node();
    // Text, colour and m_shownBalls are already up to date here, so a hidden HUD keeps up with the
    // count and does not bump for old changes once it is shown.
    if (!changed || !counter.object().activeInHierarchy()) return;
    kiln::tween::cancel(counter.object());
    // A bump cut short would leave the counter at its swollen size, so the scale is put back
    // before the next one starts.
    counter.setLocalScale(glm::vec3(1.0f));
    kiln::tween::value(counter.object(), 0.0f, 1.0f, kBumpSeconds, [&counter](float t) {
        // Half a sine wave: the scale is 1 at t = 0, 1.25 at t = 0.5 and 1 again at t = 1.
        const float swell = 1.0f + kBumpGrowth * std::sin(glm::pi<float>() * t);
        counter.setLocalScale(glm::vec3(swell, swell, 1.0f));
    });
}

void IngameUIView::SetBallsTarget(int p_required) {
    // Only stores the number; the counter shows it from the next SetBallText on.
    m_ballsTarget = p_required;
}

void IngameUIView::SetMoneyText(int p_currentMoney) {
    BoundModel<IngameUIModel>().txtMoney->setText(std::to_string(p_currentMoney));
}

void IngameUIView::UpdateLevelProgress(float p_val) {
    BoundModel<IngameUIModel>().imgLevelProgress->setFillAmount(p_val);
}

const kiln::ListenerLinks<IngameUIView>& IngameUIView::GameEventLinks() {
    // Built on the first call and kept from then on, so the controller and the view link and
    // unlink through the same table.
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
