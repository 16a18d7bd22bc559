// A body's centre of mass and principal axes, from the solid colliders that share its mass.
// Private to kiln/physics.
#pragma once

#include <LinearMath/btTransform.h>

#include <span>

namespace kiln::bullet {

// One solid collider of a body, as its mass properties see it.
struct MassPart {
    btTransform pose = btTransform::getIdentity();  // in the body's own frame
    btVector3 centroid{0, 0, 0};                    // in the collider's frame
    btVector3 unitInertia{0, 0, 0};                 // principal moments for 1 kg about the centroid
    float volume = 0.0f;                            // m³, never 0 (see BuiltShape)
};

struct MassProperties {
    // From the body's own frame to its centre-of-mass frame, whose axes are the principal axes.
    btTransform principal = btTransform::getIdentity();
    // The principal moments for 1 kg, each at least 1e-6 so that no axis turns freely.
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};
};

// The parts share `mass` by volume. Without parts the body keeps its own frame and a small
// round inertia, so that it still turns sensibly under forces.
MassProperties massProperties(std::span<const MassPart> parts, float mass);

}  // namespace kiln::bullet
