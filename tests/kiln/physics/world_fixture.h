// A small world to run physics scenarios in: make a few bodies, step for a while, check.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "kiln/math/rotation.h"
#include "kiln/physics/physics_world.h"

namespace kiln::test {

constexpr float kPi = std::numbers::pi_v<float>;

class WorldFixture : public ::testing::Test {
protected:
    explicit WorldFixture(WorldSettings settings = {}) : world(settings) {}

    float dt() const { return world.fixedStep(); }

    // Steps for `seconds`, keeping every contact event reported on the way.
    void simulate(float seconds) {
        // Rounded to the nearest whole step: a quotient such as 149.9999 would lose a step if it
        // were cut off.
        int steps = static_cast<int>(std::lround(seconds / dt()));
        for (int i = 0; i < steps; ++i) stepOnce();
    }
    void stepOnce() {
        world.step();
        // Nothing clears this list, so countEvents covers the test's whole run, not just the last
        // step.
        for (const ContactEvent& event : world.contactEvents()) events.push_back(event);
    }

    BodyId sphereBody(glm::vec3 position, float radius = 0.5f, float mass = 1.0f, int layer = 0) {
        BodyDef body;
        body.pose.position = position;
        body.mass = mass;
        BodyId id = world.createBody(body);
        ColliderDef collider;
        collider.shape = ColliderShape::sphere(radius);
        collider.layer = layer;
        // The body is what gets returned, so the collider's handle is left here; the next call
        // overwrites it.
        lastCollider = world.createCollider(collider, id);
        return id;
    }

    // Static because the collider is created without a body.
    ColliderId staticBox(glm::vec3 position, glm::vec3 halfExtents, int layer = 0,
                         bool trigger = false, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        ColliderDef collider;
        collider.shape = ColliderShape::box(halfExtents);
        collider.pose = {position, rotation};
        collider.layer = layer;
        collider.isTrigger = trigger;
        return world.createCollider(collider);
    }

    // A hollow sphere of `radius` riding a body that floats free of gravity, as the glass ball
    // carries its inner shell. Returns the body; the shell is left in `shell`.
    BodyId floatingShell(PhysicsWorld& in, glm::vec3 centre, float radius,
                         const PhysicsMaterial& material = {}) {
        BodyDef body;
        body.pose.position = centre;
        body.useGravity = false;
        BodyId id = in.createBody(body);
        ColliderDef collider;
        collider.shape = ColliderShape::hollowSphere(radius);
        collider.material = material;
        shell = in.createCollider(collider, id);
        return id;
    }

    // The centre is half a metre down, which puts the top at y = 0, so a ball of radius r rests at
    // y = r.
    ColliderId ground(int layer = 0) { return staticBox({0, -0.5f, 0}, {50, 0.5f, 50}, layer); }

    int countEvents(ContactKind kind, ColliderId a, ColliderId b) const {
        int count = 0;
        for (const ContactEvent& event : events) {
            // The pair matches in either order, so tests need not know which collider is reported
            // as a.
            bool same = (event.a == a && event.b == b) || (event.a == b && event.b == a);
            if (event.kind == kind && same) ++count;
        }
        return count;
    }

    PhysicsWorld world;
    ColliderId lastCollider;
    ColliderId shell;
    std::vector<ContactEvent> events;
};

}  // namespace kiln::test
