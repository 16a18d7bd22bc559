// PhysicsMaterial: how a collider's surface grips and bounces. Two touching colliders combine
// their values by averaging, so a material means the same thing whatever it meets.
#pragma once

namespace kiln {

struct PhysicsMaterial {
    // Coulomb friction while surfaces stick and while they slide. The solver knows one
    // coefficient per contact; it takes the larger of the two, so a sticking contact holds as
    // well as staticFriction says and a sliding one drags a little more than dynamicFriction.
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
    // Share of the approach speed given back on impact, 0 (dead) to 1 (elastic).
    float bounciness = 0.0f;

    float solverFriction() const {
        return staticFriction > dynamicFriction ? staticFriction : dynamicFriction;
    }
    friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace kiln
