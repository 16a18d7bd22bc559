// ShatteredGlassPiece: one piece of the glass ball's pre-broken copy. Frozen in its place while
// the copy is hidden, a free body while it is shown, and put back in its place at the next level
// start. A piece shown for `settleAfter` seconds has done its part: it is frozen where it lies and
// fades away, so that the pieces cost the rest of the level nothing.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

namespace kiln {
class Collider;
class MeshRenderer;
class Rigidbody;
}  // namespace kiln

class ShatteredGlassPiece : public kiln::Component {
public:
    ShatteredGlassPiece();
    static void describe(kiln::TypeBuilder<ShatteredGlassPiece>& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float settleAfter = 2.5f;  // seconds after the copy is shown

private:
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void Freeze();
    void Release();
    // The timed call "Settle": frozen where it lies, then faded out and hidden.
    void Settle();
    void ShowWhole();

    kiln::Ref<kiln::Rigidbody> m_rigidbody;
    kiln::Ref<kiln::Collider> m_collider;
    kiln::Ref<kiln::MeshRenderer> m_renderer;
    // The piece's local pose in the unbroken copy (Euler degrees for the rotation).
    glm::vec3 m_initPos{0.0f};
    glm::vec3 m_initRot{0.0f};

    kiln::Subscriptions m_subscriptions;
};
