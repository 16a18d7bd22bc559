#include "game/camera/billboard.h"

#include "kiln/core/scene_node.h"
#include "kiln/core/scene_object.h"
#include "kiln/core/type_registry.h"
#include "kiln/render/camera.h"

void Billboard::describe(kiln::TypeBuilder<Billboard>& type) {
    type.field("m_camView", &Billboard::m_camView);
}

void Billboard::Awake() {
    TakeMainCameraIfUnset();
}

void Billboard::LateUpdate() {
    // A label can come to life before the camera does (its level loads first in a test, or the
    // camera is being replaced): it waits for one instead of failing every frame.
    TakeMainCameraIfUnset();
    if (!m_camView) return;
    node().lookAt(node().position() + m_camView->forward());
}

void Billboard::TakeMainCameraIfUnset() {
    if (m_camView) return;
    if (kiln::Camera* main = kiln::Camera::main(engine())) m_camView = &main->node();
}
