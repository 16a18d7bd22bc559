// Billboard: turns its node to face the way the camera faces (a label over a gate or a
// pick-up stays readable from wherever the camera looks). Without a set view it takes the main
// camera's node.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"

namespace kiln {
class SceneNode;
}  // namespace kiln

class Billboard : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<Billboard>& type);

    kiln::Ref<kiln::SceneNode> m_camView;

    void Awake() override;
    void LateUpdate() override;

private:
    void TakeMainCameraIfUnset();
};
