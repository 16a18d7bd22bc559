/*
 * Dresses the glass at once, at start and on a new choice, while the coloured balls wait for
 * LateUpdate, which compares the length of the keeper's list with m_dressedCount. A changed
 * length, or the -1 left by a new choice, sends the whole list through DressBalls. Without a worn
 * skin the looks stay as they are.
 */
#include "game/ball/ball_skin.h"

#include "game/ball/colorful_ball.h"
#include "game/ball/inside_ball_handler.h"
#include "game/core/skin.h"
#include "game/core/skin_shop.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/material.h"

BallSkin::BallSkin()
    : m_subscriptions(this, {
                                {SkinShop::onSkinChosen, &BallSkin::OnSkinChosen},
                            }) {}

void BallSkin::describe(kiln::TypeBuilder<BallSkin>& type) {
    type.field("glassRenderer", &BallSkin::glassRenderer)
        .field("insideBallHandler", &BallSkin::insideBallHandler);
}

const Skin* BallSkin::Worn() const {
    // An empty shop counts as no shop, so At is not called when there is no skin to return.
    const SkinShop* shop = SkinShop::Find(engine());
    return shop && shop->Count() > 0 ? &shop->At(shop->Chosen()) : nullptr;
}

void BallSkin::Start() {
    if (const Skin* skin = Worn()) DressGlass(*skin);
}

void BallSkin::OnSkinChosen(int) {
    if (const Skin* skin = Worn()) DressGlass(*skin);
    // No list length equals -1, so the next LateUpdate goes through the balls even if their number
    // is unchanged.
    m_dressedCount = -1;
}

void BallSkin::LateUpdate() {
    const long long count = static_cast<long long>(insideBallHandler->instantiatedBalls().size());
    if (count == m_dressedCount) return;
    m_dressedCount = count;
    if (const Skin* skin = Worn()) DressBalls(*skin);
}

void BallSkin::DressGlass(const Skin& p_skin) {
    // The renderer's own copy: the cracks of this ball are set on the same one.
    if (const auto& glass = glassRenderer->material()) glass->setColor("_Color", p_skin.glassColor);
}

void BallSkin::DressBalls(const Skin& p_skin) {
    for (const kiln::Ref<ColorfulBall>& listed : insideBallHandler->instantiatedBalls()) {
        const ColorfulBall* ball = listed.get();
        if (!ball) continue;
        auto* renderer = ball->gameObject().getComponent<kiln::MeshRenderer>();
        // Picked by instance id, so a repeated pass with the same skin finds the material already
        // worn and skips the ball.
        std::shared_ptr<kiln::Material> material =
            p_skin.MaterialFor(ball->gameObject().instanceId());
        if (renderer && material && renderer->sharedMaterial() != material) {
            renderer->setSharedMaterial(std::move(material));
        }
    }
}
