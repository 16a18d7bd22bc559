// DeadZone: a trigger volume laid under or beside the track. A glass ball that drops into it
// loses all its hit points at once, so it freezes and shatters and the level is lost. The dead
// zones of a level share one flag, so a level's dead zones together deal their damage only once;
// a fresh level load re-arms them.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/subscriptions.h"

class DeadZone : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<DeadZone>& type);
    DeadZone();

    // Shared by every dead zone: set once one has dealt its damage or the ball's hit points have
    // run out; while set, dead zones do nothing.
    static inline bool IsDead = false;

    void OnTriggerEnter(kiln::Collider& other) override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnBallDamaged(int p_newHP);

    kiln::Subscriptions m_subscriptions;
};
