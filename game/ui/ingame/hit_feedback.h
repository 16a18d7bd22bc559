// HitFeedback: shows on the HUD every hit the glass ball takes: the screen's edge flashes red, a
// short "-N" tells the hit points it cost, and a row of pips shows the hit points left, one pip
// per hit point, dimmed as they go. Every level start fills the row again.
#pragma once

#include <glm/vec4.hpp>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

namespace kiln::ui {
class Image;
class Text;
}  // namespace kiln::ui

class HitFeedback : public kiln::Component {
public:
    HitFeedback();

    static void describe(kiln::TypeBuilder<HitFeedback>& type);

    // Over the whole screen, clear but for a hit's flash.
    kiln::Ref<kiln::ui::Image> imgEdgeFlash;
    // One pip per hit point, the first lost last.
    std::vector<kiln::Ref<kiln::ui::Image>> hitPointPips;
    // "-N", shown for a moment after a hit.
    kiln::Ref<kiln::ui::Text> txtLoss;
    glm::vec4 pipFull{0.75f, 0.93f, 1.0f, 1.0f};
    glm::vec4 pipLost{0.05f, 0.07f, 0.16f, 0.45f};
    // The flash's opacity at its height, and how long it and the "-N" take to fade.
    float flashAlpha = 0.75f;
    float fadeSeconds = 0.8f;

    // The hit points the pips show.
    int ShownHitPoints() const { return m_shownHP; }

private:
    void OnPlayerReduceHP(int p_currentHP);
    void OnPlayerFall();
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void Show(int p_hitPoints);

    int m_shownHP = 0;

    kiln::Subscriptions m_subscriptions;
};
