// TransformData: a scene node's recorded pose, to put a camera back where it started.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kiln {
class SceneNode;
}

class TransformData {
public:
    // Positions 0, rotations the identity, local scale 1.
    TransformData() = default;
    // Records all six values of `p_node`.
    explicit TransformData(const kiln::SceneNode& p_node);

    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotaion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 worldScale{0.0f};
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    // World position, then world rotation, then local scale; the rest is recorded only.
    void ApplyTransfromData(kiln::SceneNode& p_transform) const;
};

namespace Util {
// The same three assignments as TransformData::ApplyTransfromData.
void ApplyTransformData(kiln::SceneNode& p_transform, const TransformData& p_transformData);
}  // namespace Util
