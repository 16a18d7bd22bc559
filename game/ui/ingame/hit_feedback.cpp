/*
 * Tells a hit by comparing each reported hit point count with the count last shown, m_shownHP. A
 * level load sets that count to the maximum, and a fall takes the same path as a reduction. Only a
 * drop starts the edge flash and the loss text, but the pips are redrawn on every report.
 */
#include "game/ui/ingame/hit_feedback.h"

#include <algorithm>
#include <string>

#include "game/core/player_data.h"
#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/tween/tween.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace {

void setAlpha(kiln::ui::Graphic& graphic, float alpha) {
    glm::vec4 colour = graphic.color();
    colour.a = alpha;
    graphic.setColor(colour);
}

// Shows `graphic` at `alpha` and fades it out over `seconds`.
void flash(kiln::ui::Graphic& graphic, float alpha, float seconds) {
    // A fade still running from an earlier hit would go on writing its own alpha over the new one.
    kiln::tween::cancel(graphic.gameObject());
    setAlpha(graphic, alpha);
    // The callback keeps a plain reference, so the graphic has to live as long as the tween runs.
    kiln::tween::value(graphic.gameObject(), alpha, 0.0f, seconds, [&graphic](float value) {
        setAlpha(graphic, value);
    }).setEase(kiln::Ease::InQuad);
}

}  // namespace

HitFeedback::HitFeedback()
    : m_subscriptions(this, {
                                {PlayerData::onPlayerReduceHP, &HitFeedback::OnPlayerReduceHP},
                                {PlayerData::onPlayerFall, &HitFeedback::OnPlayerFall},
                                {Level::onLevelLoaded, &HitFeedback::OnLevelLoaded},
                            }) {}

void HitFeedback::describe(kiln::TypeBuilder<HitFeedback>& type) {
    type.field("imgEdgeFlash", &HitFeedback::imgEdgeFlash)
        .field("hitPointPips", &HitFeedback::hitPointPips)
        .field("txtLoss", &HitFeedback::txtLoss)
        .field("pipFull", &HitFeedback::pipFull)
        .field("pipLost", &HitFeedback::pipLost)
        .field("flashAlpha", &HitFeedback::flashAlpha)
        .field("fadeSeconds", &HitFeedback::fadeSeconds);
}

void HitFeedback::OnLevelLoaded(kiln::SceneNode&) {
    Show(PlayerData::MAX_HP);
    setAlpha(*imgEdgeFlash, 0.0f);
    setAlpha(*txtLoss, 0.0f);
}

void HitFeedback::OnPlayerFall() {
    // The count is read from PlayerData as it stands now, so a fall that has not lowered it shows
    // no loss.
    OnPlayerReduceHP(PlayerData::currentHP);
}

void HitFeedback::OnPlayerReduceHP(int p_currentHP) {
    // Has to come before Show, which overwrites m_shownHP. With 5 shown and 3 reported, the loss
    // is 2 and the text reads "-2".
    const int lost = m_shownHP - p_currentHP;
    Show(p_currentHP);
    // A report that costs nothing (a hit below one point, a heal) is no hit to show.
    if (lost <= 0) return;
    flash(*imgEdgeFlash, flashAlpha, fadeSeconds);
    kiln::ui::Text& loss = *txtLoss;
    loss.setText("-" + std::to_string(lost));
    // The number stays half as long again as the edge flash: 1.2 seconds against 0.8 by default.
    flash(loss, 1.0f, fadeSeconds * 1.5f);
}

void HitFeedback::Show(int p_hitPoints) {
    m_shownHP = p_hitPoints;
    for (std::size_t i = 0; i < hitPointPips.size(); ++i) {
        kiln::ui::Image& pip = *hitPointPips[i];
        // The signed comparison makes a negative count dim the whole row, just as zero does; with
        // 3 points left, pips 0 to 2 are full.
        pip.setColor(static_cast<int>(i) < p_hitPoints ? pipFull : pipLost);
    }
}
