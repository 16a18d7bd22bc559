// BouyancyObject: floats its rigid body at a water height. Each physics step every float point
// below the surface lifts the body at that point, by `FloatingPower` per metre of depth, and the
// body switches between water and air drags as its float points go under and come up.
//
// For testing by hand: the space key adds the object named "Water" as a float point.
#pragma once

#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/ref.h"
#include "kiln/core/registration.h"
#include "kiln/core/scene_node.h"

namespace kiln {
class Rigidbody;
}  // namespace kiln

class BouyancyObject : public kiln::Component {
public:
    static void describe(kiln::TypeBuilder<BouyancyObject>& type);

    std::vector<kiln::Ref<kiln::SceneNode>> Floaters;
    float UnderWaterDrag = 3.0f;
    float UnderWaterAngularDrag = 1.0f;
    float AirDrag = 0.0f;
    float AirAngularDrag = 0.05f;
    // Newtons of lift per metre of depth, at each float point.
    float FloatingPower = 15.0f;
    // World height of the water surface, metres.
    float WaterHeight = 0.0f;
    kiln::Ref<kiln::Rigidbody> Rb;
    bool Underwater = false;
    // Float points under water in the latest physics step.
    int FloatersUnderWater = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void SwitchState(bool p_isUnderwater);
};
