// BreakableGlass: a glass panel across the path of the released coloured balls. A solid wall holds
// the balls back while a counting volume on this object counts the distinct balls that reach it;
// the pane shows more damage as the count grows. Enough balls break it (the wall goes, the camera
// moves on and the balls speed up); a two-second gap after the latest ball without enough of them
// ends the level.
//
// Scene set-up: this object holds the counting trigger (`m_ballCounter`); the wall's collider is
// on an object of its own; `glassSteps` are the pane in its four stages of damage (0 intact to
// 3), each an object with a kiln::GlassPane. The panes and the wall sit beside this object, not
// under it: the break destroys this object with its children, and the falling pieces of the last
// pane are made beside that pane.
#pragma once

#include <vector>

#include "game/pools/vfx_displayer.h"
#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/task.h"

class ColorfulBall;

namespace kiln {
class Collider;
class GlassPane;
class SceneObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace kiln

class BreakableGlass : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<BreakableGlass>& type);

    // Too few coloured balls gathered on the panel in time: the level is lost.
    static inline kiln::Event<> onGameOver;
    // Enough coloured balls gathered: the glass broke and the balls roll on.
    static inline kiln::Event<> onBreakChain;
    // Raised when the glass shows a further stage of damage, with the stage (1 to 3).
    static inline kiln::Event<int> onGlassStep;

private:
    kiln::Ref<kiln::Collider> m_wallCollider;
    kiln::Ref<kiln::Collider> m_ballCounter;

public:
    // Distinct coloured balls needed to break the glass.
    int requiredBalls = 10;
    // Every ball counted so far, each once, in order of arrival.
    std::vector<kiln::Ref<ColorfulBall>> allBalls;
    // The pane in its stages of damage, 0 (intact) to 3.
    std::vector<kiln::Ref<kiln::SceneObject>> glassSteps;
    // When set, a pooled burst of glittering shards flies off the pane as it breaks.
    VFXDisplayer::PoolType shardsVFX = VFXDisplayer::PoolType::NONE;
    // When set, the label on the panel: the balls it needs ("28"), then, as they arrive, how
    // many have ("12 / 28"). It sits under this object, so it goes when the glass breaks.
    kiln::Ref<kiln::ui::Text> txtRequired;

private:
    // Seconds since the latest arrival, as the checking task counts them.
    float m_timerChecking = 0.0f;
    // The stage shown; -1 until the first ball is counted.
    int m_glassStep = -1;
    // The required number was reached: the break is on its way and the loss can no longer come.
    bool m_doneChecking = false;

public:
    int glassStep() const { return m_glassStep; }

    // Breaks the glass open: the balls are let through and this object goes.
    void BreakChains();

    void Start() override;
    void OnTriggerEnter(kiln::Collider& other) override;

private:
    void EnableColliders();
    void DisableColliders();
    void HideAllGlass();
    void ComputeGlassSteps();
    kiln::Task StartChecking();
    void ShowGlassStep(int p_index);
    void ShowCount();
    // The pane of a stage; its object must carry a kiln::GlassPane.
    kiln::GlassPane& PaneAt(int p_index) const;
};
