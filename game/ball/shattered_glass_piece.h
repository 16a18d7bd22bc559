// ShatteredGlassPiece: one piece of the glass ball's pre-broken copy. Frozen in its place while
// the copy is hidden, a free body while it is shown, and put back in its place at the next level
// start.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

namespace kiln {
class Collider;
class Rigidbody;
}  // namespace kiln

class ShatteredGlassPiece : public kiln::Component {
public:
    ShatteredGlassPiece();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void Freeze();
    void Release();

    kiln::Ref<kiln::Rigidbody> m_rigidbody;
    kiln::Ref<kiln::Collider> m_collider;
    // The piece's local pose in the unbroken copy (Euler degrees for the rotation).
    glm::vec3 m_initPos{0.0f};
    glm::vec3 m_initRot{0.0f};

    kiln::Subscriptions m_subscriptions;
};
