// Obstacle: a track element that hurts the glass ball when the ball touches it. The hit costs
// the ball its speed damage plus the obstacle's own damage, flashes the hit effect on the ball
// and, as the designer chose per obstacle, throws the ball back, ignores hits for a while, and
// shoves the obstacle's own body away. Live from the first level-loaded event after it was
// enabled, or at once when it comes to life in a level already loaded (a spawned crate).
#pragma once

#include "game/level/level.h"
#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

class OrbelController;

namespace kiln {
class Rigidbody;
}

class Obstacle : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Obstacle>& type);

    // Raised on each hit by the ball with the hit's total damage: the ball's speed damage plus
    // the obstacle's own. Side walls, which derive from Obstacle, never raise it.
    static inline kiln::Event<float> onHitPlayer;

    // Throw the ball back along its own forward axis on a hit.
    bool movePlayerBack = false;
    // The obstacle's own damage, added to the ball's speed damage.
    float damage = 1.0f;
    // After a throw-back, ignore contacts for 1.5 s; has no effect without movePlayerBack.
    bool pauseOnHit = false;
    // While true, contacts are ignored.
    bool isOnPause = false;
    // The obstacle's own body is shoved on a hit; needs a Rigidbody on the obstacle's object.
    bool canBePushedForced = false;

    // The hit reaction for the ball whose controller is `p_oc`; `p_DontCallEvent` keeps
    // onHitPlayer quiet. Side walls add their own steps.
    virtual void ProcessCollision(OrbelController& p_oc, bool p_DontCallEvent);
    // Target of the timed call "EnableHit".
    void EnableHit();
    // For the level's animations.
    void DisableHit();

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(kiln::Collider& other) override;
    void OnCollisionEnter(const kiln::Collision& collision) override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnContact(kiln::SceneObject& p_other);

    kiln::Ref<kiln::Rigidbody> m_rigidBody;
    bool m_gameHasStarted = false;
    kiln::Subscriptions m_subscriptions{this, {{Level::onLevelLoaded, &Obstacle::OnLevelLoaded}}};
};
