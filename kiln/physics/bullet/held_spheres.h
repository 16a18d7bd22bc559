// The spheres that hollow spheres hold in solvers of their own, for the physics world: who holds
// whom, what ends a hold, and the step that moves them. A held body keeps its record and its
// library body, whose pose and velocities stay the truth between steps (so every body call works
// on it as on any other), but it is out of the library's world: it meets nothing but its shell
// and the spheres held with it, and ray casts pass through it. Private to kiln/physics.
#pragma once

#include <cstdint>
#include <vector>

#include "kiln/physics/contained_spheres.h"
#include "kiln/physics/physics_world.h"

namespace kiln {

struct BodyRecord;
struct ColliderRecord;

namespace bullet {

class HeldSpheres {
public:
    // False, with an error line, when the body is not one solid sphere of a dynamic body, or the
    // shell not a solid hollow sphere taking part, or the two do not meet.
    bool hold(PhysicsWorld::Impl& world, BodyRecord& body, ColliderRecord& shell);
    // Back to the library's world, where it is and as fast as it goes, from the next rebuild on.
    void release(PhysicsWorld::Impl& world, BodyRecord& body);
    // A held body that is being destroyed.
    void forget(const BodyRecord& body);

    // Before a step's rebuild: lets go of every sphere that its shell can no longer hold, because
    // either side changed (a layer, a shape, a collider disabled or destroyed, a body made
    // kinematic).
    void check(PhysicsWorld::Impl& world);
    // Just before the library's step: where each shell starts it.
    void noteStarts(const PhysicsWorld::Impl& world);
    // After the library's step has moved the shells' bodies: each shell's spheres follow.
    void step(PhysicsWorld::Impl& world, float dt);

private:
    struct Shell {
        std::uint32_t collider = 0;
        std::uint32_t generation = 0;
        std::vector<std::uint32_t> bodies;  // in the order they were taken in
        std::vector<ContainedSphere> spheres;
        ContainedSpheres solver;
        glm::vec3 from{0.0f};
    };

    Shell* shellOf(const BodyRecord& body);
    void drop(PhysicsWorld::Impl& world, Shell& shell, std::size_t index);

    std::vector<Shell> shells_;
};

}  // namespace bullet
}  // namespace kiln
