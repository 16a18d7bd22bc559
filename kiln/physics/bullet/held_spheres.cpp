/*
 * Takes dynamic spheres out of the Bullet world while they are held inside a hollow sphere, and
 * moves them with a solver kept per shell. hold files a body under its shell, noteStarts saves
 * each shell's centre before it moves, and step copies the bodies' state into the solver and back.
 * check drops bodies that no longer qualify and marks them dirty for the world. A body's heldBy
 * and the shell's list of bodies describe the same link, and hold and drop change both together.
 */
#include "kiln/physics/bullet/held_spheres.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <string>

#include "kiln/base/log.h"
#include "kiln/physics/bullet/bullet_math.h"
#include "kiln/physics/bullet/world_impl.h"

namespace kiln::bullet {

namespace {

// step casts the built shape to HollowSphereShape without testing it, so it depends on the kind
// and null tests made here.
bool shellTakesPart(const ColliderRecord& shell) {
    return shell.generation != 0 && shell.incarnation != 0 && !shell.def.isTrigger &&
           shell.def.shape.kind == ShapeKind::HollowSphere && shell.built.shape != nullptr;
}

// The body's one collider when it is a solid sphere at the body's origin, else nullptr.
const ColliderRecord* soleSphere(const PhysicsWorld::Impl& world, const BodyRecord& body) {
    if (body.colliders.size() != 1) return nullptr;
    const ColliderRecord& collider = *world.colliders[body.colliders[0]];
    // step takes the body's centre of mass as the sphere's centre and casts the shape to
    // btSphereShape, hence the exact zero offset and the test of the kind.
    const bool sphere = collider.incarnation != 0 && !collider.def.isTrigger &&
                        collider.def.shape.kind == ShapeKind::Sphere &&
                        collider.built.shape != nullptr &&
                        collider.def.pose.position == glm::vec3(0);
    return sphere ? &collider : nullptr;
}

// Why the body cannot be held in the shell, or nullptr when it can.
const char* refusal(const PhysicsWorld::Impl& world, const BodyRecord& body,
                    const ColliderRecord& shell) {
    // The first reason found is returned. The sphere must be tested for null before its layer is
    // read further down.
    if (!shellTakesPart(shell)) return "the shell is not a solid hollow sphere taking part";
    if (body.kinematic) return "the body is kinematic";
    if (body.freeze != FreezeNone || !body.joints.empty()) return "the body is frozen or jointed";
    const ColliderRecord* sphere = soleSphere(world, body);
    if (!sphere) return "the body is not one solid sphere at its origin";
    if (!world.settings.collisionMatrix.collides(sphere->def.layer, shell.def.layer)) {
        return "the sphere's layer does not meet the shell's";
    }
    return nullptr;
}

// A shell without a body stays at its defined position. Otherwise its frame is carried by the
// owner: with the owner unturned at (5, 0, 0) and the shell at (0, 1, 0) in it, the centre is (5,
// 1, 0).
glm::vec3 shellCentre(const PhysicsWorld::Impl& world, const ColliderRecord& shell) {
    if (shell.body == kNone) return shell.def.pose.position;
    const btRigidBody& owner = *world.bodies[shell.body]->rigid;
    return toGlm((owner.getWorldTransform() * shell.inBodyFrame).getOrigin());
}

}  // namespace

// The pointer goes into shells_, so it must not be kept across a change to that vector.
HeldSpheres::Shell* HeldSpheres::shellOf(const BodyRecord& body) {
    for (Shell& shell : shells_) {
        if (shell.collider == body.heldBy) return &shell;
    }
    return nullptr;
}

bool HeldSpheres::hold(PhysicsWorld::Impl& world, BodyRecord& body, ColliderRecord& shell) {
    if (body.heldBy == shell.slot) return true;
    // Tested before the old shell lets go, so a refused request leaves the body held where it was.
    if (const char* why = refusal(world, body, shell)) {
        log::error(std::string("physics: holdInShell: ") + why);
        return false;
    }
    if (body.heldBy != kNone) release(world, body);
    // The generation is compared as well as the slot, so a different collider in the same slot
    // does not inherit the old entry and its solver.
    auto found = std::find_if(shells_.begin(), shells_.end(), [&](const Shell& held) {
        return held.collider == shell.slot && held.generation == shell.generation;
    });
    if (found == shells_.end()) {
        Shell fresh;
        fresh.collider = shell.slot;
        fresh.generation = shell.generation;
        shells_.push_back(std::move(fresh));
        // push_back may move the whole vector, so the iterator is taken anew.
        found = shells_.end() - 1;
    }
    found->bodies.push_back(body.slot);
    body.heldBy = shell.slot;
    // Remembered so that check can notice a later layer change. The sphere cannot be null here,
    // since refusal has passed.
    body.heldLayer = soleSphere(world, body)->def.layer;
    body.sleepRequested = false;
    // The flag, the Bullet world and the dynamicBodies list have to agree, so all three change
    // together.
    if (body.inWorld) {
        world.world.removeRigidBody(body.rigid.get());
        std::erase(world.dynamicBodies, body.slot);
        body.inWorld = false;
    }
    body.rigid->forceActivationState(ACTIVE_TAG);
    return true;
}

// Erasing shifts the later bodies down by one, so indices above this one are stale afterwards.
void HeldSpheres::drop(PhysicsWorld::Impl& world, Shell& shell, std::size_t index) {
    BodyRecord& body = *world.bodies[shell.bodies[index]];
    body.heldBy = kNone;
    body.sleepRequested = false;
    shell.bodies.erase(shell.bodies.begin() + static_cast<std::ptrdiff_t>(index));
    world.markBodyDirty(body);
}

void HeldSpheres::release(PhysicsWorld::Impl& world, BodyRecord& body) {
    Shell* shell = shellOf(body);
    if (!shell) return;
    auto at = std::find(shell->bodies.begin(), shell->bodies.end(), body.slot);
    if (at != shell->bodies.end())
        drop(world, *shell, static_cast<std::size_t>(at - shell->bodies.begin()));
}

// Unlike drop, this only removes the list entry: heldBy stays as it was and the body is not marked
// dirty.
void HeldSpheres::forget(const BodyRecord& body) {
    if (Shell* shell = shellOf(body)) std::erase(shell->bodies, body.slot);
}

void HeldSpheres::check(PhysicsWorld::Impl& world) {
    for (Shell& shell : shells_) {
        const ColliderRecord& collider = *world.colliders[shell.collider];
        const bool same = collider.generation == shell.generation;
        // Goes from last to first because drop erases at i: with three bodies it visits 2, 1, 0,
        // and an erase moves only those already seen.
        for (std::size_t i = shell.bodies.size(); i-- > 0;) {
            const BodyRecord& body = *world.bodies[shell.bodies[i]];
            // This may be null, but refusal then gives a reason, and && stops before the layer is
            // read.
            const ColliderRecord* sphere = soleSphere(world, body);
            // A layer change moves the sphere among other things, which only the world meets.
            const bool keeps =
                same && !refusal(world, body, collider) && sphere->def.layer == body.heldLayer;
            if (!keeps) drop(world, shell, i);
        }
    }
    // Done after the loop so that shells_ does not change while it is walked; it also clears
    // shells emptied by release or forget.
    std::erase_if(shells_, [](const Shell& shell) { return shell.bodies.empty(); });
}

// Has to run before the shells move in a frame, since step takes this as the start of their path
// and the centre at that time as its end.
void HeldSpheres::noteStarts(const PhysicsWorld::Impl& world) {
    for (Shell& shell : shells_) shell.from = shellCentre(world, *world.colliders[shell.collider]);
}

void HeldSpheres::step(PhysicsWorld::Impl& world, float dt) {
    for (Shell& shell : shells_) {
        const ColliderRecord& collider = *world.colliders[shell.collider];
        ShellMotion motion;
        motion.from = shell.from;
        motion.to = shellCentre(world, collider);
        if (collider.body != kNone) {
            motion.spin = toGlm(world.bodies[collider.body]->rigid->getAngularVelocity());
        }
        motion.radius = static_cast<const HollowSphereShape&>(*collider.built.shape).radius();
        motion.material = collider.def.material;

        // spheres[i] belongs to bodies[i]; the copy back below goes by index, so the solver must
        // keep the order.
        shell.spheres.resize(shell.bodies.size());
        for (std::size_t i = 0; i < shell.bodies.size(); ++i) {
            BodyRecord& body = *world.bodies[shell.bodies[i]];
            const ColliderRecord& own = *world.colliders[body.colliders[0]];
            btRigidBody& rigid = *body.rigid;
            ContainedSphere& sphere = shell.spheres[i];
            sphere.id = body.slot;
            sphere.position = toGlm(rigid.getCenterOfMassPosition());
            sphere.rotation = toGlm(rigid.getOrientation());
            sphere.velocity = toGlm(rigid.getLinearVelocity());
            sphere.angularVelocity = toGlm(rigid.getAngularVelocity());
            // An acceleration of (0, 1, 0) with a force of (0, 0, 6) on a mass of 2 gives (0, 1,
            // 3). Gravity is not part of it; the solver receives that separately.
            sphere.acceleration = toGlm(body.acceleration + body.force / body.mass);
            sphere.angularAcceleration =
                toGlm(rigid.getInvInertiaTensorWorld() * body.torque + body.angularAcceleration);
            // What was gathered counts for one step; left in place, it would be applied again on
            // the next.
            body.force.setZero();
            body.acceleration.setZero();
            body.torque.setZero();
            body.angularAcceleration.setZero();
            sphere.radius = static_cast<const btSphereShape&>(*own.built.shape).getRadius();
            sphere.mass = body.mass;
            sphere.drag = body.drag;
            sphere.angularDrag = body.angularDrag;
            sphere.useGravity = body.useGravity;
            sphere.material = own.def.material;
            sphere.layer = own.def.layer;
            sphere.meets = world.settings.collisionMatrix.row(own.def.layer);
        }
        shell.solver.step(shell.spheres, motion, world.settings.gravity, dt);
        for (std::size_t i = 0; i < shell.bodies.size(); ++i) {
            btRigidBody& rigid = *world.bodies[shell.bodies[i]]->rigid;
            const ContainedSphere& sphere = shell.spheres[i];
            const btTransform placed(toBt(sphere.rotation), toBt(sphere.position));
            rigid.setWorldTransform(placed);
            // Bullet keeps this transform separately from the world transform, so setting only the
            // other would leave the old pose here.
            rigid.setInterpolationWorldTransform(placed);
            rigid.setLinearVelocity(toBt(sphere.velocity));
            rigid.setAngularVelocity(toBt(sphere.angularVelocity));
        }
    }
}

}  // namespace kiln::bullet
