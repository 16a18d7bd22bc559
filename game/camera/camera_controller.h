// CameraController: a plain chase position, 10 m behind the ball along its heading at a fixed
// height of 6 m. It leaves the rotation alone, so the designer aims the node once.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class SceneNode;
}  // namespace kiln

class CameraController : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<CameraController>& type);

    kiln::Ref<kiln::SceneNode> Ball;

    void LateUpdate() override;
};
