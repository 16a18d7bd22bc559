/*
 * Three game events drive one flag: the start of play may raise it, while a forward swipe or a
 * level load lowers it. Update moves and fades the hand only while the flag is up. The saved
 * preference is read at each start of play and written by the swipe that ends the hint.
 */
#include "game/ui/ingame/forward_swipe_hint.h"

#include <algorithm>
#include <cmath>

#include "game/ball/gesture_controller.h"
#include "game/core/player_data.h"
#include "game/level/level.h"
#include "game/ui/main_menu/main_menu_ui_controller.h"
#include "kiln/base/preferences.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_node.h"

ForwardSwipeHint::ForwardSwipeHint()
    : m_subscriptions(this, {
                                {Vantorel::MainMenuUIController::onGameStarted,
                                 &ForwardSwipeHint::OnGameStarted},
                                {Orbel::GestureController::onSwipe, &ForwardSwipeHint::OnSwipe},
                                {Level::onLevelLoaded, &ForwardSwipeHint::OnLevelLoaded},
                            }) {}

void ForwardSwipeHint::describe(kiln::TypeBuilder<ForwardSwipeHint>& type) {
    type.field("goHint", &ForwardSwipeHint::goHint)
        .field("imgHand", &ForwardSwipeHint::imgHand)
        .field("rise", &ForwardSwipeHint::rise)
        .field("strokeSeconds", &ForwardSwipeHint::strokeSeconds)
        .field("teachingLevel", &ForwardSwipeHint::teachingLevel);
}

bool ForwardSwipeHint::Learnt(const kiln::Preferences& p_preferences) {
    return p_preferences.getInt(kLearntPreference, 0) != 0;
}

void ForwardSwipeHint::OnGameStarted() {
    // Show is called with either answer, so starting another level also switches the hint off.
    Show(PlayerData::levelInPlay() == teachingLevel && !Learnt(engine().preferences()));
}

void ForwardSwipeHint::OnLevelLoaded(kiln::SceneNode&) {
    Show(false);
}

void ForwardSwipeHint::OnSwipe(float x, float y) {
    // A finger moving up the screen (a negative y) more than sideways pushes the ball on.
    if (!m_showing || y >= 0.0f || -y < std::abs(x)) return;
    kiln::Preferences& preferences = engine().preferences();
    // Of 0 and 1 the greatest is 1, so under this rule a merge keeps the swipe learnt.
    preferences.setMerge(kLearntPreference, kiln::Preferences::Merge::Greatest);
    preferences.setInt(kLearntPreference, 1);
    // Learnt once for good: the file has it now, whatever becomes of this run.
    preferences.save();
    Show(false);
}

void ForwardSwipeHint::Show(bool p_show) {
    m_showing = p_show;
    // Each showing begins with a whole stroke from the bottom.
    m_strokeTime = 0.0f;
    goHint->setActive(p_show);
}

void ForwardSwipeHint::Update() {
    if (!m_showing) return;
    kiln::ui::Image& hand = *imgHand;
    kiln::ui::RectNode* placed = hand.gameObject().getComponent<kiln::ui::RectNode>();
    if (!placed) return;
    kiln::ui::RectNode& rect = *placed;
    // Taken once, before the hand is first moved. Read again later, it would pick up a position in
    // mid-stroke and the hand would creep upwards.
    if (!m_handStartKnown) {
        m_handStart = rect.anchoredPosition();
        m_handStartKnown = true;
    }
    // The floor keeps a zero or negative setting out of the remainder and the division below.
    const float stroke = std::max(strokeSeconds, 0.1f);
    // The remainder carries the overshoot into the next stroke: with 1.2 seconds, 1.19 plus a
    // frame of 0.02 goes on from 0.01.
    m_strokeTime = std::fmod(m_strokeTime + engine().time().deltaTime, stroke);
    const float t = m_strokeTime / stroke;
    // Quick off the mark and easing at the top, as a finger flicks.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through the stroke eased is 0.75, so the hand has already risen 315 of 420 pixels.
    rect.setAnchoredPosition(m_handStart + glm::vec2(0.0f, rise * eased));
    glm::vec4 colour = hand.color();
    // Above 1, and so clamped to opaque, until t reaches two thirds; at t = 0.9 the alpha is 0.3.
    colour.a = std::clamp(3.0f * (1.0f - t), 0.0f, 1.0f);
    hand.setColor(colour);
}
