/*
 * Keeps a physics world and the scene's components in step with each other. Components join
 * through add and leave through remove; the world's ids and the poses last exchanged are stored on
 * the components, and a collider's address goes into the world as user data, which is how contacts
 * and ray hits find their way back. simulate sends in what the game moved, steps the world, writes
 * the resulting poses to the nodes and saves the contact events. dispatchContacts then hands those
 * events to callbacks, so it has to run before the next simulate replaces them.
 */
#include "kiln/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "kiln/assets/project_settings.h"
#include "kiln/base/log.h"
#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"
#include "kiln/physics/box_collider.h"
#include "kiln/physics/capsule_collider.h"
#include "kiln/physics/hinge_joint.h"
#include "kiln/physics/hollow_sphere_collider.h"
#include "kiln/physics/mesh_collider.h"
#include "kiln/physics/rigidbody.h"
#include "kiln/physics/sphere_collider.h"

namespace kiln {

namespace {

// A kinematic body that the game moves farther than this in one step is teleported rather than
// swept there: a sweep that long would hit everything on the way at a speed nobody meant.
constexpr float kLongestSweep = 1.0f;

CollisionMatrix matrixOf(const ProjectSettings& project) {
    CollisionMatrix matrix;
    for (int a = 0; a < kLayerCount; ++a) {
        // b starts at a, so a pair of layers is set once, in the order (lower, higher), and a
        // layer is also paired with itself.
        for (int b = a; b < kLayerCount; ++b) matrix.set(a, b, project.layersCollide(a, b));
    }
    return matrix;
}

WorldSettings settingsOf(const ProjectSettings& project) {
    WorldSettings settings;
    settings.gravity = project.gravity;
    // A step of zero or less in the project leaves the default of WorldSettings in place.
    if (project.fixedStep > 0.0f) settings.fixedStep = project.fixedStep;
    settings.collisionMatrix = matrixOf(project);
    return settings;
}

Pose nodePose(const SceneNode& node) {
    return {node.position(), node.rotation()};
}

// The world frame of the parent last asked about. Balls inside a glass ball are siblings, and
// bodies are walked parents first, so one parent's frame serves a run of bodies in a row.
class ParentFrames {
public:
    Pose worldPose(const SceneNode& node) {
        const SceneNode* parent = node.parent();
        if (!parent) return {node.localPosition(), node.localRotation()};
        const Frame& frame = of(*parent);
        return {glm::vec3(frame.toWorld * glm::vec4(node.localPosition(), 1.0f)),
                frame.rotation * node.localRotation()};
    }
    void setWorldPose(SceneNode& node, const Pose& pose) {
        const SceneNode* parent = node.parent();
        if (!parent) {
            node.setLocalPosition(pose.position);
            node.setLocalRotation(pose.rotation);
            return;
        }
        const Frame& frame = of(*parent);
        // The inverse matrix undoes the parent's scale as well as its place: under an unrotated
        // parent at x = 10 with scale 2, world x = 14 becomes local x = 2. Rotation goes through
        // the quaternion alone, so scale never leaks into it.
        node.setLocalPosition(glm::vec3(frame.toLocal * glm::vec4(pose.position, 1.0f)));
        node.setLocalRotation(frame.inverseRotation * pose.rotation);
    }

private:
    struct Frame {
        const SceneNode* node = nullptr;
        glm::mat4 toWorld{1.0f};
        glm::mat4 toLocal{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    const Frame& of(const SceneNode& parent) {
        // The cache is keyed by the parent's address only and does not notice that parent moving.
        // An instance must therefore serve one pass in which a parent is already in its final
        // place when a child first asks for it; simulate makes a new one for reading and another
        // for writing.
        if (frame_.node != &parent) {
            frame_.node = &parent;
            frame_.toWorld = parent.localToWorld();
            frame_.toLocal = glm::inverse(frame_.toWorld);
            frame_.rotation = parent.rotation();
            frame_.inverseRotation = glm::inverse(frame_.rotation);
        }
        return frame_;
    }
    Frame frame_;
};

// The node moved by more than the rounding of writing a pose and reading it back.
bool moved(const Pose& now, const Pose& before) {
    // The slack grows with distance from the origin because float rounding does: at 100 units it
    // is 0.00001 + 0.0001 = 0.00011.
    float slack = 1e-5f + 1e-6f * glm::length(before.position);
    if (glm::length(now.position - before.position) > slack) return true;
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between the two, so this limit lets turns of up to
    // about 0.16 degrees count as unmoved.
    return std::abs(glm::dot(now.rotation, before.rotation)) < 1.0f - 1e-6f;
}

int depthOf(const SceneNode& node) {
    int depth = 0;
    for (const SceneNode* at = node.parent(); at; at = at->parent()) ++depth;
    return depth;
}

// Expresses `pose` in the axes of `frame`, without any scale. With the frame at (1, 0, 0) turned
// 90 degrees about y, a pose at (1, 0, -2) comes out at (2, 0, 0).
Pose relativeTo(const Pose& frame, const Pose& pose) {
    glm::quat inverse = glm::inverse(frame.rotation);
    return {inverse * (pose.position - frame.position), glm::normalize(inverse * pose.rotation)};
}

}  // namespace

template <class Item>
void PhysicsSystem::eraseAt(std::vector<Item*>& list, Item& item) {
    // Constant-time removal: the last item takes the freed place and learns its new index. The
    // check makes it a no-op for an item that is not in the list, whose index_ may be stale. The
    // order of the list is not kept, which is why removing a body also sets unsorted_.
    std::size_t index = item.index_;
    if (index >= list.size() || list[index] != &item) return;
    list[index] = list.back();
    list[index]->index_ = index;
    list.pop_back();
}

PhysicsSystem::PhysicsSystem(Engine& engine)
    : engine_(engine), world_(settingsOf(engine.project())) {}

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive their engine's systems must not reach back into a dead world.
    for (Rigidbody* body : bodies_) body->system_ = nullptr;
    for (Collider* collider : colliders_) collider->system_ = nullptr;
    for (HingeJoint* joint : joints_) joint->system_ = nullptr;
}

PhysicsSystem& PhysicsSystem::of(Engine& engine) {
    if (PhysicsSystem* found = engine.system<PhysicsSystem>()) return *found;
    return engine.addSystem(std::make_unique<PhysicsSystem>(engine));
}

void PhysicsSystem::followProjectSettings() {
    const ProjectSettings& project = engine_.project();
    if (world_.gravity() != project.gravity) world_.setGravity(project.gravity);
    CollisionMatrix matrix = matrixOf(project);
    if (!(matrix == world_.collisionMatrix())) world_.setCollisionMatrix(matrix);
}

// --- Membership --------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::bodyOn(const SceneObject& object) const {
    Rigidbody* const* found = bodyOn_.find(&object);
    return found ? *found : nullptr;
}

bool PhysicsSystem::hasBodyAbove(const SceneNode& node) const {
    for (const SceneNode* at = node.parent(); at; at = at->parent()) {
        if (bodyOn(at->object())) return true;
    }
    return false;
}

// Starts at the collider's own node, unlike hasBodyAbove, which starts at the parent: a body on
// the same object owns the collider before one further up.
Rigidbody* PhysicsSystem::nearestBody(const Collider& collider) const {
    for (const SceneNode* at = &collider.node(); at; at = at->parent()) {
        if (Rigidbody* body = bodyOn(at->object())) return body;
    }
    return nullptr;
}

void PhysicsSystem::placeCollider(Collider& collider, const Rigidbody* body, Pose& pose,
                                  glm::vec3& scale) const {
    const SceneNode& node = collider.node();
    Pose world{node.transformPoint(collider.center_), node.rotation()};
    scale = node.lossyScale();
    // A collider with a body is placed in that body's unscaled frame, one without in the world.
    // The scale travels separately, so a scaled node changes both the offset of the centre,
    // through transformPoint, and the size of the shape.
    pose = body ? relativeTo(nodePose(body->node()), world) : world;
}

ColliderDef PhysicsSystem::definitionOf(const Collider& collider, const Rigidbody* body, Pose& pose,
                                        glm::vec3& scale) const {
    placeCollider(const_cast<Collider&>(collider), body, pose, scale);
    ColliderDef def;
    def.shape = collider.shape();
    def.pose = pose;
    def.scale = scale;
    def.material = collider.material_;
    def.layer = collider.gameObject().layer();
    def.isTrigger = collider.isTrigger_;
    // deliver and raycast cast this back to a Collider, so the component must leave through remove
    // before it is destroyed.
    def.userData = reinterpret_cast<std::uintptr_t>(&collider);
    return def;
}

void PhysicsSystem::add(Rigidbody& body) {
    if (!body.id_.empty()) return;
    body.system_ = this;
    BodyDef def;
    def.pose = nodePose(body.node());
    def.mass = body.mass_;
    def.drag = body.drag_;
    def.angularDrag = body.angularDrag_;
    def.useGravity = body.useGravity_;
    def.kinematic = body.isKinematic_;
    def.freeze = static_cast<std::uint8_t>(body.constraints_);
    def.continuousCollision = body.continuousCollision_;
    def.userData = reinterpret_cast<std::uintptr_t>(&body);
    body.id_ = world_.createBody(def);
    bool inserted = false;
    // insert keeps an entry that is already there, so with two bodies on one object the first to
    // be added stays the one that bodyOn reports.
    bodyOn_.insert(&body.gameObject(), &body, inserted);
    // Recording the starting pose keeps the next simulate from taking the body for one the game
    // has moved.
    body.written_ = def.pose;
    body.depth_ = depthOf(body.node());
    body.nested_ = hasBodyAbove(body.node());
    body.index_ = bodies_.size();
    bodies_.push_back(&body);
    for (Rigidbody* below : body.gameObject().getComponentsInChildren<Rigidbody>()) {
        if (below != &body) below->nested_ = true;
    }
    unsorted_ = true;
    // Colliders below it that had joined a body further up, or stood alone, now join this one.
    for (Collider* collider : body.gameObject().getComponentsInChildren<Collider>()) {
        if (!collider->id_.empty() && nearestBody(*collider) == &body) rehome(*collider, &body);
    }
    // Hinges that were waiting for this body, on their own object or as the connected one, can be
    // made or reconnected now that it has an id.
    for (HingeJoint* joint : joints_) syncJoint(*joint);
}

void PhysicsSystem::remove(Rigidbody& body) {
    if (body.id_.empty()) return;
    BodyId id = body.id_;
    // Cleared before anything else because the steps below read it: the search for a replacement
    // skips bodies with an empty id, and syncJoint drops or reconnects the hinges that used this
    // one.
    body.id_ = {};
    if (bodyOn(body.gameObject()) == &body) {
        bodyOn_.erase(&body.gameObject());
        // A second body on the same object (a wiring fault) takes its place.
        for (Rigidbody* other : body.gameObject().getComponents<Rigidbody>()) {
            bool inserted = false;
            if (!other->id_.empty()) bodyOn_.insert(&other->gameObject(), other, inserted);
        }
    }
    eraseAt(bodies_, body);
    unsorted_ = true;
    // Colliders whose objects are going inactive with the body leave now, rather than standing
    // alone for the moment before their own OnDisable; the others join the next body up, or
    // stand alone where they are.
    std::vector<Collider*> staying;
    // The search includes inactive objects, since the colliders that have to leave with the body
    // may already be on them.
    for (Collider* collider : body.gameObject().getComponentsInChildren<Collider>(true)) {
        if (collider->attached_ != &body || collider->id_.empty()) continue;
        if (collider->gameObject().activeInHierarchy()) {
            staying.push_back(collider);
        } else {
            remove(*collider);
        }
    }
    // The ids in `staying` are used again right after this call, so those colliders have to
    // survive the end of their body in the world. nearestBody no longer finds the removed body, as
    // bodyOn_ was updated above.
    world_.destroyBody(id);
    for (Collider* collider : staying) rehome(*collider, nearestBody(*collider));
    for (Rigidbody* below : body.gameObject().getComponentsInChildren<Rigidbody>(true)) {
        // Bodies further down may still sit under another body, so the flag is worked out again
        // rather than cleared.
        if (below != &body) below->nested_ = hasBodyAbove(below->node());
    }
    for (HingeJoint* joint : joints_) syncJoint(*joint);
}

void PhysicsSystem::add(Collider& collider) {
    if (!collider.id_.empty()) return;
    collider.system_ = this;
    Rigidbody* body = nearestBody(collider);
    Pose pose;
    glm::vec3 scale;
    ColliderDef def = definitionOf(collider, body, pose, scale);
    collider.id_ = world_.createCollider(def, body ? body->id_ : BodyId{});
    collider.attached_ = body;
    collider.placed_ = pose;
    collider.placedScale_ = scale;
    collider.index_ = colliders_.size();
    colliders_.push_back(&collider);
}

void PhysicsSystem::remove(Collider& collider) {
    if (collider.id_.empty()) return;
    world_.destroyCollider(collider.id_);
    collider.id_ = {};
    collider.attached_ = nullptr;
    eraseAt(colliders_, collider);
}

void PhysicsSystem::refresh(Collider& collider) {
    if (collider.id_.empty()) return;
    Pose pose;
    glm::vec3 scale;
    // Uses the body the collider is already attached to and does not look for a nearer one; a
    // change of body is the work of rehome. Shape and pose are both sent, because a new scale or
    // centre can alter either.
    placeCollider(collider, collider.attached_, pose, scale);
    world_.setColliderShape(collider.id_, collider.shape(), scale);
    world_.setColliderPose(collider.id_, pose);
    collider.placed_ = pose;
    collider.placedScale_ = scale;
}

bool PhysicsSystem::hold(HollowSphereCollider& shell, Rigidbody& sphere) {
    // An empty id means the component is not in the simulation now, and the answer is a plain
    // false with nothing logged here.
    if (shell.id_.empty() || sphere.id_.empty()) return false;
    return world_.holdInShell(sphere.id_, shell.id_);
}

// Moves a registered collider to another body, or to none, without changing its id. The pose has
// to be worked out again even if the node stood still, because it is now measured in a different
// frame.
void PhysicsSystem::rehome(Collider& collider, Rigidbody* body) {
    Pose pose;
    glm::vec3 scale;
    placeCollider(collider, body, pose, scale);
    world_.setColliderBody(collider.id_, body ? body->id_ : BodyId{}, pose);
    if (scale != collider.placedScale_) {
        world_.setColliderShape(collider.id_, collider.shape(), scale);
    }
    collider.attached_ = body;
    collider.placed_ = pose;
    collider.placedScale_ = scale;
}

void PhysicsSystem::add(HingeJoint& joint) {
    joint.system_ = this;
    joint.index_ = joints_.size();
    joints_.push_back(&joint);
    syncJoint(joint);
}

void PhysicsSystem::remove(HingeJoint& joint) {
    if (world_.isValid(joint.id_)) world_.destroyJoint(joint.id_);
    joint.id_ = {};
    eraseAt(joints_, joint);
}

// Brings the world's hinge into line with the component and can be called at any time: it drops
// the hinge when the object has no live body, changes only the far side when the body is the same,
// and otherwise builds it anew. Calling it again with nothing changed does nothing further.
void PhysicsSystem::syncJoint(HingeJoint& joint) {
    Rigidbody* own = joint.gameObject().getComponent<Rigidbody>();
    BodyId body = own ? own->id_ : BodyId{};
    if (body.empty()) {
        if (world_.isValid(joint.id_)) world_.destroyJoint(joint.id_);
        joint.id_ = {};
        // A Rigidbody that is present but out of the simulation also gives an empty id, yet that
        // can be a passing state, so only a missing component is reported.
        if (!own && !joint.warned_) {
            joint.warned_ = true;
            log::error("HingeJoint on '" + joint.gameObject().path() +
                       "' needs a Rigidbody on its object; it holds nothing");
        }
        return;
    }
    Rigidbody* other = joint.connectedBody_.get();
    BodyId connected = other ? other->id_ : BodyId{};
    // A body that left and came back has a new id, so it fails this comparison and gets a new
    // hinge.
    if (world_.isValid(joint.id_) && joint.body_ == body) {
        if (!(world_.hingeConnectedBody(joint.id_) == connected)) {
            world_.setHingeConnectedBody(joint.id_, connected);
        }
        joint.connected_ = connected;
        return;
    }
    if (world_.isValid(joint.id_)) world_.destroyJoint(joint.id_);
    const SceneNode& node = joint.node();
    Pose frame = nodePose(node);
    HingeDef def;
    def.body = body;
    def.connectedBody = connected;
    // Going out to the world and back applies the node's scale, which a body's frame does not
    // have: an anchor at (1, 0, 0) on a node scaled by 2 becomes (2, 0, 0), wherever the node
    // stands.
    def.anchor = relativeTo(frame, {node.transformPoint(joint.anchor_), frame.rotation}).position;
    def.axis = joint.axis_;
    def.useLimits = joint.useLimits_;
    def.minAngle = joint.minAngle_;
    def.maxAngle = joint.maxAngle_;
    joint.id_ = world_.createHinge(def);
    joint.body_ = body;
    joint.connected_ = connected;
}

// --- The step ----------------------------------------------------------------------------------

void PhysicsSystem::simulate(float dt) {
    followProjectSettings();
    // A dt of zero or less keeps the step length the world already has.
    if (dt > 0.0f && dt != world_.fixedStep()) world_.setFixedStep(dt);

    // What the game moved since the last step.
    bool reorder = false;
    ParentFrames before;
    for (Rigidbody* body : bodies_) {
        int depth = depthOf(body->node());
        if (depth != body->depth_) {
            body->depth_ = depth;
            body->nested_ = hasBodyAbove(body->node());
            reorder = true;
        }
        // Compared with the pose last exchanged, not with the world's current one, so a difference
        // means that something other than this system moved the node.
        Pose now = before.worldPose(body->node());
        if (!moved(now, body->written_)) continue;
        // A kinematic body going from x = 0 to x = 0.4 is moved there by the step; one going to x
        // = 3 is placed there at once, as a dynamic body is for a move of any length. Only
        // distance decides, not rotation.
        if (body->isKinematic_ &&
            glm::length(now.position - body->written_.position) <= kLongestSweep) {
            world_.moveKinematic(body->id_, now);
        } else {
            world_.setBodyPose(body->id_, now);
        }
        body->written_ = now;
    }
    for (Collider* collider : colliders_) {
        Rigidbody* attached = collider->attached_;
        // A collider on its body's own object already has the nearest body there is, so the walk
        // up the parents is spared.
        bool onBody = attached && &attached->gameObject() == &collider->gameObject();
        Rigidbody* wanted = onBody ? attached : nearestBody(*collider);
        if (wanted != attached) {
            rehome(*collider, wanted);
            continue;
        }
        if (onBody) {
            // On its body's own object only a change of scale can move it within the body.
            if (collider->node().lossyScale() != collider->placedScale_) refresh(*collider);
            continue;
        }
        Pose pose;
        glm::vec3 scale;
        // The pose is relative to the body, so a body carrying its colliders along shows no change
        // here; only a shift within the body does. Without a body, any movement in the world
        // counts.
        placeCollider(*collider, wanted, pose, scale);
        if (scale != collider->placedScale_) {
            refresh(*collider);
        } else if (moved(pose, collider->placed_)) {
            world_.setColliderPose(collider->id_, pose);
            collider->placed_ = pose;
        }
    }
    // Comes after the body poses have been sent, because a hinge made here fixes its far side
    // where the anchor is at that moment.
    for (HingeJoint* joint : joints_) syncJoint(*joint);

    // Everything the game changed must reach the world before this call, and the nodes are written
    // only after it; a change sent later would wait for the next step.
    world_.step();

    // Parents before children, so that writing a parent does not carry off a child already
    // written.
    if (reorder || unsorted_) {
        unsorted_ = false;
        std::stable_sort(
            bodies_.begin(), bodies_.end(),
            [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
        // eraseAt trusts these indices, so they must be renewed whenever the list is reordered.
        for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = i;
    }
    ParentFrames after;
    for (Rigidbody* body : bodies_) {
        // The game drives kinematic bodies through their nodes, unless it asked for a move.
        if (body->isKinematic_ && !std::exchange(body->movePending_, false)) continue;
        // A body that is awake takes its pose from the world. Movement below the slack is not
        // written and leaves written_ alone, so slow drift adds up against the old pose until it
        // is large enough to be written.
        if (!world_.isSleeping(body->id_)) {
            Pose pose = world_.bodyPose(body->id_);
            // A nested body's node went along with the body above it; put it back.
            if (!body->nested_ && !moved(pose, body->written_)) continue;
            after.setWorldPose(body->node(), pose);
            body->written_ = pose;
        } else if (body->nested_ && moved(after.worldPose(body->node()), body->written_)) {
            // A sleeping body keeps its last written pose; only its node needs restoring after a
            // parent moved. `after` sees that parent's new place because shallower bodies were
            // written first.
            after.setWorldPose(body->node(), body->written_);
        }
    }
    // A copy, as the events are delivered later, by dispatchContacts. It replaces what was there,
    // so events not yet dispatched are lost.
    pending_.assign(world_.contactEvents().begin(), world_.contactEvents().end());
}

// --- Contacts ----------------------------------------------------------------------------------

void PhysicsSystem::dispatchContacts() {
    std::vector<ContactEvent> events;
    // Swapping leaves pending_ empty before the first callback runs, so a callback that leads back
    // into this system can neither change the list being walked nor have an event delivered twice.
    events.swap(pending_);
    for (const ContactEvent& event : events) {
        deliver(event, true);
        deliver(event, false);
    }
}

// Tells one side of the contact about the other. The listeners are the components on the
// collider's own object and, if the body sits on a different object, those on the body's object
// too.
void PhysicsSystem::deliver(const ContactEvent& event, bool sideA) {
    ColliderId selfId = sideA ? event.a : event.b;
    ColliderId otherId = sideA ? event.b : event.a;
    // The user data is read only after both ids prove valid, since an event can outlast its
    // colliders.
    auto live = [&] { return world_.isValid(selfId) && world_.isValid(otherId); };
    if (!live()) return;
    auto* self = reinterpret_cast<Collider*>(world_.colliderUserData(selfId));
    auto* other = reinterpret_cast<Collider*>(world_.colliderUserData(otherId));
    SceneObject* targets[2] = {&self->gameObject(), nullptr};
    if (self->attached_ && &self->attached_->gameObject() != targets[0]) {
        targets[1] = &self->attached_->gameObject();
    }
    Collision collision;
    if (event.kind == ContactKind::CollisionEnter) {
        collision.collider = other;
        collision.rigidbody = other->attached_;
        collision.gameObject =
            other->attached_ ? &other->attached_->gameObject() : &other->gameObject();
        collision.point = event.point;
        // Each side gets the contact from its own view: if a receives the normal (0, 1, 0), b
        // receives (0, -1, 0), and the relative velocity is reversed likewise.
        collision.normal = sideA ? event.normal : -event.normal;
        collision.relativeVelocity = sideA ? event.relativeVelocity : -event.relativeVelocity;
    }
    for (SceneObject* target : targets) {
        // Tested when the target's turn comes, so a callback on the collider's object can still
        // deactivate the body's object and keep it from being told.
        if (!target || !target->alive() || !target->activeInHierarchy()) continue;
        for (Component* component : target->components()) {
            // An earlier callback may have taken either collider out of the simulation.
            if (!live()) return;
            if (!component->alive()) continue;
            switch (event.kind) {
                case ContactKind::TriggerEnter:
                    engine_.dispatch(*component, "OnTriggerEnter",
                                     [&] { component->OnTriggerEnter(*other); });
                    break;
                case ContactKind::TriggerExit:
                    engine_.dispatch(*component, "OnTriggerExit",
                                     [&] { component->OnTriggerExit(*other); });
                    break;
                case ContactKind::CollisionEnter:
                    engine_.dispatch(*component, "OnCollisionEnter",
                                     [&] { component->OnCollisionEnter(collision); });
                    break;
            }
        }
    }
}

void PhysicsSystem::objectLayerChanged(SceneObject& object) {
    for (Collider* collider : object.getComponents<Collider>()) {
        // Only registered colliders on this very object are told. One outside the simulation reads
        // its object's layer when it is added.
        if (!collider->id_.empty()) world_.setColliderLayer(collider->id_, object.layer());
    }
}

// --- Queries -----------------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsSystem::raycast(glm::vec3 origin, glm::vec3 direction,
                                                 float maxDistance, LayerMask mask,
                                                 bool hitTriggers) {
    auto hit = world_.rayCast(origin, direction, maxDistance, mask, hitTriggers);
    if (!hit) return std::nullopt;
    RaycastHit result;
    result.collider = reinterpret_cast<Collider*>(world_.colliderUserData(hit->collider));
    // Stays null for a collider that belongs to no body.
    result.rigidbody = result.collider ? result.collider->attached_ : nullptr;
    result.point = hit->point;
    result.normal = hit->normal;
    result.distance = hit->distance;
    return result;
}

std::shared_ptr<const TriangleMesh> PhysicsSystem::sharedMesh(std::string_view assetPath) const {
    // The table does not keep meshes alive: once the last user lets go, lock gives null and the
    // caller has to parse the file again.
    const auto found = meshes_.find(assetPath);
    return found == meshes_.end() ? nullptr : found->second.lock();
}

void PhysicsSystem::shareMesh(std::string_view assetPath,
                              const std::shared_ptr<const TriangleMesh>& mesh) {
    // Assigning matters here, as a plain insert would keep an expired entry for the same path and
    // the new mesh would never be shared.
    meshes_.insert_or_assign(std::string(assetPath), mesh);
}

void registerPhysicsTypes() {
    TypeRegistry& registry = TypeRegistry::global();
    registry.add<Rigidbody>("Rigidbody");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<MeshCollider>("MeshCollider");
    registry.add<HollowSphereCollider>("HollowSphereCollider");
    registry.add<HingeJoint>("HingeJoint");
}

}  // namespace kiln
