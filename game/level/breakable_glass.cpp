#include "game/level/breakable_glass.h"

#include <algorithm>
#include <string>

#include "game/ball/colorful_ball.h"
#include "kiln/base/errors.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/fx/glass_pane.h"
#include "kiln/physics/collider.h"
#include "kiln/ui/text.h"

namespace {
// The counter stays off this long after the glass starts, so balls still falling out of the
// broken glass ball are not counted yet.
constexpr float kArmingSeconds = 3.0f;
// After the latest arrival the remaining balls have this long to complete the count.
constexpr float kArrivalWindowSeconds = 2.0f;
// The count is complete: the glass breaks this much later.
constexpr float kBreakDelaySeconds = 0.5f;
// The most damaged stage, shown from the moment three quarters of the balls have arrived.
constexpr int kLastStage = 3;
// Every shatter hits the middle of the pane and pushes along the track.
constexpr glm::vec2 kImpactPoint{0.0f, 0.0f};
constexpr glm::vec3 kImpactDirection{0.0f, 0.0f, 1.0f};
}  // namespace

void BreakableGlass::describe(kiln::TypeBuilder<BreakableGlass>& type) {
    type.field("m_wallCollider", &BreakableGlass::m_wallCollider)
        .field("m_ballCounter", &BreakableGlass::m_ballCounter)
        .field("requiredBalls", &BreakableGlass::requiredBalls)
        .field("glassSteps", &BreakableGlass::glassSteps)
        .field("shardsVFX", &BreakableGlass::shardsVFX)
        .field("txtRequired", &BreakableGlass::txtRequired)
        .method("EnableColliders", &BreakableGlass::EnableColliders)
        .method("BreakChains", &BreakableGlass::BreakChains);
}

void BreakableGlass::Start() {
    DisableColliders();
    invoke("EnableColliders", kArmingSeconds);
    HideAllGlass();
    ShowGlassStep(0);
    ShowCount();
}

void BreakableGlass::ShowCount() {
    kiln::ui::Text* label = txtRequired.get();
    if (!label) return;
    const std::string required = std::to_string(requiredBalls);
    label->setText(allBalls.empty() ? required
                                    : std::to_string(allBalls.size()) + " / " + required);
}

void BreakableGlass::OnTriggerEnter(kiln::Collider& other) {
    ColorfulBall* ball = other.gameObject().getComponent<ColorfulBall>();
    if (!ball) return;
    const bool counted =
        std::any_of(allBalls.begin(), allBalls.end(),
                    [ball](const kiln::Ref<ColorfulBall>& seen) { return seen.get() == ball; });
    if (counted) return;
    allBalls.emplace_back(ball);
    ShowCount();
    ComputeGlassSteps();
    if (m_doneChecking) return;
    stopTask("StartChecking");
    startTask("StartChecking", StartChecking());
    // The new task's first step has already run on the previous window's timer: a ball that
    // comes after the window closed sees the loss once more before it gets a fresh window.
    m_timerChecking = 0.0f;
}

void BreakableGlass::ComputeGlassSteps() {
    const float ratio = static_cast<float>(allBalls.size()) / static_cast<float>(requiredBalls);
    if (ratio >= 1.0f) return;
    const int stage = ratio < 0.2f ? 0 : ratio < 0.5f ? 1 : ratio < 0.75f ? 2 : kLastStage;
    if (stage == m_glassStep) return;
    if (stage == 0) {
        // The intact pane has been showing since the start.
        m_glassStep = 0;
        return;
    }
    HideAllGlass();
    m_glassStep = stage;
    // The last stage stays hidden: the wall alone holds the balls until the break shows it.
    if (stage != kLastStage) {
        ShowGlassStep(stage);
        PaneAt(stage).shatter(kImpactPoint, kImpactDirection);
    }
    onGlassStep.raise(stage);
}

kiln::Task BreakableGlass::StartChecking() {
    while (m_timerChecking < kArrivalWindowSeconds) {
        m_timerChecking += engine().time().deltaTime;
        if (static_cast<int>(allBalls.size()) >= requiredBalls && !m_doneChecking) {
            m_doneChecking = true;
            co_await kiln::Wait{kBreakDelaySeconds};
            BreakChains();
        }
        co_await kiln::NextFrame{};
    }
    if (!m_doneChecking) onGameOver.raise();
}

void BreakableGlass::BreakChains() {
    onBreakChain.raise();
    DisableColliders();
    HideAllGlass();
    // A count completed by the very first ball (requiredBalls of 1 or less) chose no stage: the
    // pane that breaks is the intact one that has been showing.
    const int stage = std::max(m_glassStep, 0);
    ShowGlassStep(stage);
    kiln::GlassPane& pane = PaneAt(stage);
    pane.destroyPieces = true;
    pane.shatter(kImpactPoint, kImpactDirection);
    if (shardsVFX != VFXDisplayer::PoolType::NONE) {
        VFXDisplayer::DisplayVFX(engine(), shardsVFX, pane.node().position(), 0.0f);
    }
    gameObject().engine().Destroy(gameObject());
}

void BreakableGlass::EnableColliders() {
    m_wallCollider->gameObject().setActive(true);
    m_ballCounter->setEnabled(true);
}

void BreakableGlass::DisableColliders() {
    m_wallCollider->gameObject().setActive(false);
    m_ballCounter->setEnabled(false);
}

void BreakableGlass::HideAllGlass() {
    for (const kiln::Ref<kiln::SceneObject>& step : glassSteps) step->setActive(false);
}

void BreakableGlass::ShowGlassStep(int p_index) {
    glassSteps.at(static_cast<std::size_t>(p_index))->setActive(true);
}

kiln::GlassPane& BreakableGlass::PaneAt(int p_index) const {
    kiln::SceneObject& step = *glassSteps.at(static_cast<std::size_t>(p_index));
    kiln::GlassPane* pane = step.getComponent<kiln::GlassPane>();
    if (!pane) {
        throw kiln::CallbackError("glass step " + std::to_string(p_index) + " ('" + step.name() +
                                  "') has no GlassPane to shatter");
    }
    return *pane;
}
