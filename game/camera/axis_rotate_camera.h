// AxisRotateCamera: keeps its node at a local height of 7.13 m above its parent and within a
// square of 10 m either side of it, wherever a rotating or moving parent would take it.
#pragma once

#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/registration.h"

class AxisRotateCamera : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<AxisRotateCamera>& type);

    glm::vec3 m_localPos{0.0f};

    void Awake() override;
    void LateUpdate() override;
};
