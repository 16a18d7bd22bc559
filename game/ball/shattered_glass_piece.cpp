/*
 * Lets a shard fall freely while its object is enabled, then stops it and fades it out. Enabling
 * releases the body and starts a timer; disabling ends both timer and fade and leaves the shard
 * frozen and opaque, so every showing begins alike. The position is restored separately, on a
 * level load, from the local pose stored in Awake.
 */
#include "game/ball/shattered_glass_piece.h"

#include "game/level/level.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/tween/tween.h"

namespace {
constexpr float kFadeSeconds = 0.5f;
}  // namespace

ShatteredGlassPiece::ShatteredGlassPiece()
    : m_subscriptions(this, {
                                {Level::onLevelLoaded, &ShatteredGlassPiece::OnLevelLoaded},
                            }) {}

void ShatteredGlassPiece::describe(kiln::TypeBuilder<ShatteredGlassPiece>& type) {
    type.field("settleAfter", &ShatteredGlassPiece::settleAfter)
        .method("Settle", &ShatteredGlassPiece::Settle);
}

void ShatteredGlassPiece::Awake() {
    m_rigidbody = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    m_collider = kiln::Ref<kiln::Collider>(gameObject().getComponent<kiln::Collider>());
    m_renderer = kiln::Ref<kiln::MeshRenderer>(gameObject().getComponent<kiln::MeshRenderer>());
    Freeze();
    m_initPos = node().localPosition();
    m_initRot = node().localEulerAngles();
}

void ShatteredGlassPiece::OnEnable() {
    Release();
    invoke("Settle", settleAfter);
}

void ShatteredGlassPiece::OnDisable() {
    // A shard hidden before its time is up must not settle early during the next showing.
    cancelInvoke("Settle");
    Freeze();
    ShowWhole();
}

void ShatteredGlassPiece::OnLevelLoaded(kiln::SceneNode& p_startingPos) {
    (void)p_startingPos;
    // The pose is relative to the parent, so it stays right wherever the parent has been moved.
    node().setLocalPosition(m_initPos);
    node().setLocalEulerAngles(m_initRot);
}

void ShatteredGlassPiece::Freeze() {
    m_rigidbody->setKinematic(true);
    m_collider->setEnabled(false);
}

void ShatteredGlassPiece::Release() {
    m_rigidbody->setKinematic(false);
    m_collider->setEnabled(true);
}

void ShatteredGlassPiece::Settle() {
    Freeze();
    kiln::MeshRenderer* renderer = m_renderer.get();
    // Without a renderer the shard still freezes; there is just nothing to fade.
    if (!renderer) return;
    const kiln::Ref<kiln::MeshRenderer> fading = m_renderer;
    // The tween belongs to this component, which lets ShowWhole cancel it. Its callbacks test the
    // renderer again because it may be gone by then.
    kiln::tween::value(*this, 1.0f, 0.0f, kFadeSeconds, [fading](float alpha) {
        if (kiln::MeshRenderer* r = fading.get()) r->color.a = alpha;
    }).setOnComplete([fading] {
        if (kiln::MeshRenderer* r = fading.get()) r->setEnabled(false);
    });
}

// Ready to be shown again at the next shatter, whole and unfaded.
void ShatteredGlassPiece::ShowWhole() {
    // Cancelled first, or a running fade would lower the alpha again after the reset.
    kiln::tween::cancel(*this);
    if (kiln::MeshRenderer* renderer = m_renderer.get()) {
        renderer->color.a = 1.0f;
        renderer->setEnabled(true);
    }
}
