/*
 * Lifts a rigid body at each submerged float point and swaps its drags as it enters or leaves the
 * water. Start fetches the body, which FixedUpdate and SwitchState then rely on. FixedUpdate
 * recounts the submerged points each step and calls SwitchState only on a change, while Update can
 * add a float point during play.
 */
#include "game/level/bouyancy_object.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "kiln/base/errors.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/rigidbody.h"

void BouyancyObject::describe(kiln::TypeBuilder<BouyancyObject>& type) {
    type.field("Floaters", &BouyancyObject::Floaters)
        .field("UnderWaterDrag", &BouyancyObject::UnderWaterDrag)
        .field("UnderWaterAngularDrag", &BouyancyObject::UnderWaterAngularDrag)
        .field("AirDrag", &BouyancyObject::AirDrag)
        .field("AirAngularDrag", &BouyancyObject::AirAngularDrag)
        .field("FloatingPower", &BouyancyObject::FloatingPower)
        .field("WaterHeight", &BouyancyObject::WaterHeight)
        .field("trWater", &BouyancyObject::trWater);
}

void BouyancyObject::Start() {
    Rb = kiln::Ref<kiln::Rigidbody>(gameObject().getComponent<kiln::Rigidbody>());
    if (!Rb) throw kiln::CallbackError("a BouyancyObject needs a Rigidbody on its own object");
}

void BouyancyObject::FixedUpdate() {
    if (Floaters.empty()) return;
    FloatersUnderWater = 0;
    for (const kiln::Ref<kiln::SceneNode>& floater : Floaters) {
        const glm::vec3 point = floater->position();
        const float depth = HeightAboveWater(point);
        if (depth >= 0.0f) continue;
        // The lift follows the world's up even where the depth is measured along a tilted trWater.
        // At a power of 15, a point 0.4 m under gets 6 N.
        Rb->addForceAtPosition(glm::vec3(0.0f, 1.0f, 0.0f) * FloatingPower * std::abs(depth), point,
                               kiln::ForceMode::Force);
        ++FloatersUnderWater;
        // The first submerged point is enough to switch to water drags; the flag keeps later
        // points from setting them again.
        if (!Underwater) SwitchState(true);
    }
    // Air drags return only once every point is out: one of four still under keeps the water
    // drags.
    if (Underwater && FloatersUnderWater == 0) SwitchState(false);
}

float BouyancyObject::HeightAboveWater(glm::vec3 p_point) const {
    if (!trWater) return p_point.y - WaterHeight;
    const kiln::SceneNode& water = *trWater;
    // Projecting on the water's up gives the height along it. With level water at y = 2 and
    // WaterHeight 0.5, a point at y = 2.2 gives 0.2 - 0.5 = -0.3, so it is under.
    return glm::dot(p_point - water.position(), water.up()) - WaterHeight;
}

void BouyancyObject::Update() {
    if (!gameObject().engine().input().getKeyDown(kiln::Key::Space)) return;
    kiln::SceneObject* water = gameObject().engine().findObject("Water");
    // Nothing to add: the list keeps only real float points.
    if (!water) {
        kiln::log::error("BouyancyObject on '" + gameObject().path() +
                         "': no object named \"Water\" to add as a float point");
        return;
    }
    // Each press appends the node again, and a point listed twice lifts twice.
    Floaters.emplace_back(&water->node());
}

// Until the first dip the body keeps the drags it came with, since AirDrag and AirAngularDrag are
// applied only on leaving the water.
void BouyancyObject::SwitchState(bool p_isUnderwater) {
    Underwater = p_isUnderwater;
    Rb->setDrag(p_isUnderwater ? UnderWaterDrag : AirDrag);
    Rb->setAngularDrag(p_isUnderwater ? UnderWaterAngularDrag : AirAngularDrag);
}
