// BallSkin: dresses the glass ball in the skin chosen in the SkinShop: the glass takes the skin's
// tint, and each coloured ball inside takes one of the skin's materials as it comes, the same one
// for as long as it lives. A new choice dresses the ball afresh at once. Without a shop in the
// loaded scenes (a level played on its own) the ball keeps the look its templates give it.
//
// Scene set-up: on the glass ball's object, beside its renderer and the keeper of its coloured
// balls.
#pragma once

#include <cstddef>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"
#include "kiln/render/mesh_renderer.h"

class InsideBallHandler;
class Skin;

class BallSkin : public kiln::Component {
public:
    BallSkin();

    static void describe(kiln::TypeBuilder<BallSkin>& type);

    kiln::Ref<kiln::MeshRenderer> glassRenderer;
    kiln::Ref<InsideBallHandler> insideBallHandler;

    void Start() override;
    // Dresses the balls that came in this frame, after the gates and pick-ups made them.
    void LateUpdate() override;

private:
    void OnSkinChosen(int p_skin);
    // The skin worn now, or nullptr without a shop.
    const Skin* Worn() const;
    void DressGlass(const Skin& p_skin);
    void DressBalls(const Skin& p_skin);

    // How many balls the keeper listed when they were last dressed; -1 to dress them all again.
    long long m_dressedCount = -1;

    kiln::Subscriptions m_subscriptions;
};
