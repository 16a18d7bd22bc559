// HPVisualHandler: shows the glass ball's hit points as cracks in its glass and shatters the
// glass when they run out. The same shatter breaks the ball open at the finish line, and a second
// later the coloured balls are let out. A level start makes the glass whole again.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/event.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"
#include "kiln/core/subscriptions.h"

namespace kiln {
class Collider;
class Material;
class MeshRenderer;
class Texture;
}  // namespace kiln

class HPVisualHandler : public kiln::Component {
public:
    HPVisualHandler();

    static void describe(kiln::TypeBuilder<HPVisualHandler>& type);

    // Raised one second after the ball broke open at the finish, with the release position.
    static inline kiln::Event<glm::vec3> onDoneBreaking;
    // The ball has died: its hit points reached 0, or it fell off the track.
    static inline kiln::Event<> onDead;

    // Crack maps by hit points: entry h shows at h hit points (1 to MAX_HP - 1); entry 2 is also
    // loaded while the cracks are off. Entry 0 is never shown.
    std::vector<std::shared_ptr<kiln::Texture>> textureBaseOnHP;
    // The intact glass. Only its own material instance is changed, never the shared material.
    kiln::Ref<kiln::MeshRenderer> meshRenderer;
    // The pre-broken copy of the glass ball, inactive while the ball is whole.
    kiln::Ref<kiln::SceneObject> goDestructibleGlass;
    kiln::Ref<kiln::Collider> glassCollider;

    // The crack display for the hit points `p_currentHP`; at 0 the ball dies and shatters.
    void TakeDamage(int p_currentHP);
    void DisableCracks();

private:
    void OnPlayerFall();
    void OnLevelLoaded(kiln::SceneNode& p_startingPos);
    void OnBreakBall(glm::vec3 p_position);
    void CallBreakEvent();
    void Destruct();
    void RestartBall();
    kiln::Material& glassMaterial();

    glm::vec3 m_pos{0.0f};

    kiln::Subscriptions m_subscriptions;
};
