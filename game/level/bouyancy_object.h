// BouyancyObject: floats its rigid body at a water height. Each physics step every float point
// below the surface lifts the body at that point, by `FloatingPower` per metre of depth, and the
// body switches between water and air drags as its float points go under and come up. The
// surface lies `WaterHeight` above the world's zero, or above `trWater` (the pool the body
// floats in) along that node's own up, wherever the pool stands.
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
    // Height of the water surface, metres: above `trWater` when set, else a world height.
    float WaterHeight = 0.0f;
    // The node the water height is measured from, usually the pool's own; none for a world
    // height.
    kiln::Ref<kiln::SceneNode> trWater;
    kiln::Ref<kiln::Rigidbody> Rb;
    bool Underwater = false;
    // Float points under water in the latest physics step.
    int FloatersUnderWater = 0;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    // How far above the water surface a world point lies; below zero under water.
    float HeightAboveWater(glm::vec3 p_point) const;
    void SwitchState(bool p_isUnderwater);
};
