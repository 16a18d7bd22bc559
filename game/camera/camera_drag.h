// CameraDrag: pans a camera over a strip of the world by dragging one finger or the mouse, and
// zooms it with the mouse wheel, within fixed bounds. It stays inert until its zoom-out has run
// (started by name, from a scene's animation or control), which widens the view by 10 degrees
// from the field of view the camera had when the component was set up.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/task.h"

namespace kiln {
class Camera;
}  // namespace kiln

class CameraDrag : public kiln::Component {
public:
    // World metres moved per full screen width or height dragged.
    static constexpr float PanSpeed = 20.0f;
    // Degrees of field of view per unit of wheel movement.
    static constexpr float ZoomSpeedMouse = 0.5f;
    static constexpr glm::vec2 BoundsX{-5.5f, 53.5f};
    // Both -9: panning moves the camera along x only.
    static constexpr glm::vec2 BoundsZ{-9.0f, -9.0f};
    static constexpr glm::vec2 ZoomBounds{10.0f, 85.0f};

    static void describe(kiln::TypeBuilder<CameraDrag>& type);

    kiln::Ref<kiln::Camera> cam;
    glm::vec3 lastPanPosition{0.0f};
    int panFingerId = 0;

    void Awake() override;
    void Update() override;

    bool isEnabled() const { return m_isEnabled; }
    float initialFov() const { return m_initialFov; }
    // Starts the zoom-out task; the target of the call by name "ZoomOut".
    void StartZoomOut();

private:
    kiln::Task ZoomOut();
    void HandleTouch();
    void HandleMouse();
    void PanCamera(glm::vec2 p_newPanPosition);
    void ZoomCamera(float p_offset, float p_speed);

    bool m_isEnabled = false;
    float m_initialFov = 0.0f;
};
