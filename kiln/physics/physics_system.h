// PhysicsSystem: the engine system that runs the components' physics world. Each fixed step it
// takes in what the game moved (bodies, static colliders, colliders that changed body), steps
// the world once, writes the bodies' poses back to their nodes (parents before children), and
// then hands out the step's contacts to the components of both parties.
//
// The world takes gravity, the fixed step, the layers and the collision matrix from the project
// settings, and follows them if they change. One system per engine; PhysicsSystem::of finds it
// or adds it.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/engine_system.h"
#include "kiln/physics/collision_matrix.h"
#include "kiln/physics/flat_map.h"
#include "kiln/physics/physics_world.h"

namespace kiln {

class Collider;
class Engine;
class HingeJoint;
class HollowSphereCollider;
class Rigidbody;
class SceneNode;

struct RaycastHit {
    Collider* collider = nullptr;    // valid until the end of the frame
    Rigidbody* rigidbody = nullptr;  // the collider's body, or nullptr for a static collider
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

class PhysicsSystem : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;

    // The engine's physics system, added to it on first use.
    static PhysicsSystem& of(Engine& engine);

    void simulate(float dt) override;
    void dispatchContacts() override;
    void objectLayerChanged(SceneObject& object) override;

    // The nearest collider on a layer in `mask` along the ray, within `maxDistance`; triggers
    // too unless `hitTriggers` is false. What it sees is the world as the last step left it,
    // plus colliders enabled or moved since.
    std::optional<RaycastHit> raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                      LayerMask mask = kAllLayers, bool hitTriggers = true);

    PhysicsWorld& world() { return world_; }

    // For the components: they join while enabled on an active object.
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(HingeJoint& joint);
    void remove(HingeJoint& joint);
    // A collider's shape or centre changed.
    void refresh(Collider& collider);
    // Hands the sphere to the shell's own solver (HollowSphereCollider::hold).
    bool hold(HollowSphereCollider& shell, Rigidbody& sphere);
    // Makes the world's hinge match the joint component and its bodies.
    void syncJoint(HingeJoint& joint);

    // Mesh files the engine's mesh colliders have read, so that colliders on one file share its
    // triangles for as long as any of them holds it: the mesh of `assetPath`, or nullptr.
    std::shared_ptr<const TriangleMesh> sharedMesh(std::string_view assetPath) const;
    void shareMesh(std::string_view assetPath, const std::shared_ptr<const TriangleMesh>& mesh);

private:
    void followProjectSettings();
    // The body taking part on the collider's object or the nearest ancestor with one.
    Rigidbody* nearestBody(const Collider& collider) const;
    bool hasBodyAbove(const SceneNode& node) const;
    Rigidbody* bodyOn(const SceneObject& object) const;
    ColliderDef definitionOf(const Collider& collider, const Rigidbody* body, Pose& pose,
                             glm::vec3& scale) const;
    void placeCollider(Collider& collider, const Rigidbody* body, Pose& pose,
                       glm::vec3& scale) const;
    void rehome(Collider& collider, Rigidbody* body);
    void deliver(const ContactEvent& event, bool sideA);
    // Takes `item` out of `list` in constant time, moving the last one into its place.
    template <class Item>
    static void eraseAt(std::vector<Item*>& list, Item& item);

    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Rigidbody*> bodies_;
    // The bodies taking part by their objects: colliders look for theirs up the tree every step.
    FlatMap<const SceneObject*, Rigidbody*> bodyOn_;
    std::vector<Collider*> colliders_;
    std::vector<HingeJoint*> joints_;
    std::vector<ContactEvent> pending_;
    bool unsorted_ = false;  // bodies_ may have lost its parents-first order
    std::map<std::string, std::weak_ptr<const TriangleMesh>, std::less<>> meshes_;
};

// Registers Rigidbody, SphereCollider, BoxCollider, CapsuleCollider, MeshCollider and HingeJoint
// with the type registry, so scene files can use them. Safe to call more than once.
void registerPhysicsTypes();

}  // namespace kiln
