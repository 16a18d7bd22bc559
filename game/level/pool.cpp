#include "game/level/pool.h"

#include "game/ball/orbel_controller.h"
#include "kiln/anim/bobbing.h"
#include "kiln/base/log.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/render/particle_system.h"

namespace {
// The splash: a quick, deep bob, then a calmer one once the ball has settled.
constexpr float kSplashCycleSeconds = 0.5f;
constexpr float kSettleAfterSeconds = 1.0f;
constexpr float kSettledAmplitude = -0.2f;
constexpr float kSettledCycleSeconds = 1.0f;

std::string textOf(const OrbelController* p_oc) {
    return p_oc ? kiln::detail::describe(*p_oc) : "none";
}
}  // namespace

void Pool::describe(kiln::TypeBuilder<Pool>& type) {
    type.field("floater", &Pool::floater)
        .field("goVFX", &Pool::goVFX)
        .field("pooledVFX", &Pool::pooledVFX)
        .method("LessenFloating", &Pool::LessenFloating);
}

void Pool::OnTriggerEnter(kiln::Collider& other) {
    OrbelController* oc = other.gameObject().getComponent<OrbelController>();
    if (!oc || m_oc) return;
    kiln::log::progress(kiln::LogLevel::Error, "HERE");
    onSplash.raise();
    if (pooledVFX != VFXDisplayer::PoolType::NONE) {
        VFXDisplayer::DisplayVFX(engine(), pooledVFX, oc->node().position(), 0.0f);
    } else {
        kiln::ParticleSystem& splash = *goVFX;
        splash.gameObject().setActive(true);
        splash.play();
        splash.node().setPosition(oc->node().position());
    }
    m_oc = kiln::Ref<OrbelController>(oc);
    floater->verticalOffsetCycleDuration = kSplashCycleSeconds;
    // The rig, not the ball itself: the ball's body keeps its place under the rig.
    kiln::SceneNode& rig = *kiln::Ref<kiln::SceneNode>(oc->node().parent());
    rig.setParent(&floater->node(), true);
    oc->EnterWater();
    invoke("LessenFloating", kSettleAfterSeconds);
}

void Pool::OnTriggerExit(kiln::Collider& other) {
    OrbelController* oc = other.gameObject().getComponent<OrbelController>();
    if (!oc || oc != m_oc.get()) return;
    kiln::log::progress(kiln::LogLevel::Error, "Pool::OnTriggerExit: collided oc: " + textOf(oc) +
                                                   " -- existiting OC: " + textOf(m_oc.get()));
    oc->ExitWater();
    oc->ReturnToParent();
    m_oc = nullptr;
}

void Pool::OnDisable() {
    // The level is going away with the ball still afloat: its rig goes home so it is not
    // destroyed with the floater. The ball stays this pool's.
    if (OrbelController* oc = m_oc.get()) oc->ReturnToParent();
}

void Pool::LessenFloating() {
    floater->verticalOffsetAmplitude = kSettledAmplitude;
    floater->verticalOffsetCycleDuration = kSettledCycleSeconds;
}
