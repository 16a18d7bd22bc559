// CameraBrain: sits on the main camera and makes it show the live virtual camera of highest
// priority, blending from what it showed to the new camera with its default blend: it places
// its object's node and sets the lens of the Camera there. It runs after every LateUpdate, just
// before drawing.
#pragma once

#include "kiln/core/component.h"
#include "kiln/core/registration.h"
#include "kiln/vcam/camera_blend.h"
#include "kiln/vcam/camera_state.h"

namespace kiln {

class VirtualCamera;

class CameraBrain : public Component {
public:
    static void describe(TypeBuilder<CameraBrain>& type);

    CameraBlend defaultBlend;

    // The camera shown (the target of a running blend), or nullptr when there is none.
    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // What the main camera shows this frame, shake included.
    const CameraPose& output() const { return output_; }

    // Picks the live camera, advances the blend by `dt` and places the main camera.
    void step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    VirtualCamera* chooseLive() const;

    Ref<VirtualCamera> live_;
    bool hasOutput_ = false;
    bool blending_ = false;
    CameraBlend blend_;
    float blendElapsed_ = 0.0f;
    CameraPose blendFrom_;
    CameraPose steady_;  // the output before shaking
    CameraPose output_;
};

}  // namespace kiln
