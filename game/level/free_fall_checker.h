// FreeFallChecker: sits on the glass ball and watches its height. Once the ball has dropped to
// `yLimit` it loses all its hit points through the fall path, which announces the death without
// shattering the glass; the loss itself shows once a dead zone below reports the zero hit points.
// It fires once per life of the ball and re-arms when a level is loaded.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class FreeFallChecker : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<FreeFallChecker>& type);
    FreeFallChecker();

    // The world height, in metres, at or below which the ball counts as fallen; below every
    // point of the level's track.
    float yLimit = -100.0f;

    // Every frame, whether or not the level has started.
    void Update() override;

private:
    void ResetValues(kiln::SceneNode& p_startingPos);
    void OnBallDamaged(int p_newHP);

    bool m_isDead = false;
    kiln::Subscriptions m_subscriptions;
};
