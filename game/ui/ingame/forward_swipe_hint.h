// ForwardSwipeHint: teaches the forward swipe on the HUD. On the level that teaches it (the
// first), from the start of play until the player's first swipe up the screen, a hand moves up
// over the road again and again; that first push is saved as the preference "hintForwardLearnt",
// and from then on the hint never shows again, on any level or run.
#pragma once

#include <glm/vec2.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/subscriptions.h"

namespace kiln::ui {
class Image;
}  // namespace kiln::ui

namespace kiln {
class Preferences;
}  // namespace kiln

class ForwardSwipeHint : public kiln::Component {
public:
    ForwardSwipeHint();

    static void describe(kiln::TypeBuilder<ForwardSwipeHint>& type);

    // Set to 1 once the player has pushed forward.
    static constexpr const char* kLearntPreference = "hintForwardLearnt";
    // Whether `p_preferences` (an engine's) hold the push.
    static bool Learnt(const kiln::Preferences& p_preferences);

    // Switched on while the hint teaches.
    kiln::Ref<kiln::SceneObject> goHint;
    // The hand: it rises `rise` reference pixels in each stroke of `strokeSeconds`, fading out
    // over the stroke's last third.
    kiln::Ref<kiln::ui::Image> imgHand;
    float rise = 420.0f;
    float strokeSeconds = 1.2f;
    // The level, counted from 0, that teaches the forward swipe.
    int teachingLevel = 0;

    bool IsShowing() const { return m_showing; }

    void Update() override;

private:
    void OnGameStarted();
    void OnSwipe(float x, float y);
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void Show(bool p_show);

    bool m_showing = false;
    float m_strokeTime = 0.0f;
    // Where the hand starts each stroke, as the template placed it.
    glm::vec2 m_handStart{0.0f};
    bool m_handStartKnown = false;

    kiln::Subscriptions m_subscriptions;
};
