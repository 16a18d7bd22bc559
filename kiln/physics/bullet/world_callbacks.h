// The physics library's process-wide contact callbacks and the world's collision filters.
// Private to kiln/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "kiln/physics/bullet/world_impl.h"
#include "kiln/physics/collision_matrix.h"

namespace kiln::bullet {

// Marks the collision objects and shapes this module made, so that callbacks shared by the whole
// process leave everything else alone.
inline constexpr int kOurs = 0x6b696c6e;

// The tag a collision object of ours carries; null for anyone else's object.
inline const ObjectTag* tagOf(const btCollisionObject* object) {
    if (!object || object->getUserIndex2() != kOurs) return nullptr;
    return static_cast<const ObjectTag*>(object->getUserPointer());
}

// A collider's own object on a body: a trigger or a hollow sphere riding it.
inline bool ridesABody(const btCollisionObject& object) {
    const ObjectTag* tag = tagOf(&object);
    if (!tag || tag->body == kNone || tag->collider == kNone) return false;
    return tag->world->bodies[tag->body]->rigid.get() != &object;
}

// The library keeps its contact callbacks in globals. The first world to be made puts ours in
// place, and the last one to go gives back whatever was there before.
void installCallbacks();
void removeCallbacks();

// Pairs the broadphase may hand on: layers that touch, never two parts of one body, never two
// static colliders, and solid pairs only where something can be pushed. While `world` sweeps
// bodies' motions, a swept body meets only static and kinematic objects, never a hollow sphere.
std::unique_ptr<btOverlapFilterCallback> makePairFilter(const World& world);
// Wraps the library's algorithm for a pair of shape types, leaving out the colliders of a
// compound shape whose layers do not touch.
std::unique_ptr<btCollisionAlgorithmCreateFunc> makeLayerFilter(
    btCollisionAlgorithmCreateFunc* inner, const CollisionMatrix* matrix);

}  // namespace kiln::bullet
