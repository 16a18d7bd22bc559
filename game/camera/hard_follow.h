// HardFollow: pins its node to a target (usually the glass ball): every frame the node takes the
// target's position raised by offsetY and, unless switched off here or for every rig at once,
// turns after the target's rotation.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class HardFollow : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<HardFollow>& type);

    kiln::Ref<kiln::SceneNode> target;
    // While true, no HardFollow copies its target's rotation (the ball floating in water).
    static inline bool DontFollowRot = false;
    bool m_dontFollowRot = false;
    float offsetY = 0.0f;
    glm::vec3 pos{0.0f};
    glm::vec3 rot{0.0f};

    void Update() override;
};
