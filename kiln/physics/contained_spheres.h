// ContainedSpheres: a solver for spheres inside one hollow sphere, the shell, as the glass ball
// carries its coloured balls. It knows nothing but the spheres and the shell, works in the
// shell's frame, and costs what the spheres and their contacts cost, whatever the shell's speed.
// The physics world runs one for every hollow sphere that holds spheres (PhysicsWorld::
// holdInShell); it can also run on its own, as the tests and benchmarks do:
//
//   ContainedSpheres contents;
//   std::vector<ContainedSphere> balls(100);
//   for (std::uint32_t i = 0; i < balls.size(); ++i) {
//       balls[i].id = i;
//       balls[i].radius = 0.042f;
//       balls[i].position = ...;  // inside the shell
//   }
//   ShellMotion shell;
//   shell.radius = 0.46f;
//   for (int i = 0; i < 50; ++i) {
//       shell.from = shell.to;
//       shell.to += glassVelocity * 0.02f;  // where the shell's carrier took it this step
//       contents.step(balls, shell, {0, -9.81f, 0}, 0.02f);
//   }
//
// What a step promises:
// 1. None leaves. Every centre ends the step within (shell radius − its radius) of the shell's
//    centre, whatever the speeds, the step length or a teleport of the shell: the shell is a
//    constraint on the centres' distance, swept through the step, not a surface to be tunnelled.
// 2. The shell's motion is felt as in anything it carries: its acceleration presses the spheres
//    against its wall (they keep their world velocity while the shell's changes), its spin rubs
//    them round through friction, and drag slows them relative to the shell, since the air
//    inside moves with the glass.
// 3. Contacts bounce and rub as the world's do: two surfaces average their bounciness and their
//    friction (PhysicsMaterial::solverFriction), impacts slower than 0.2 m/s do not bounce, and
//    friction turns the spheres as well as slowing them (each a solid ball).
// 4. Spheres whose layers do not meet (`meets`) pass through each other; the shell holds them all.
// 5. Deterministic: the same spheres in the same order, the same shell and the same step give
//    the same result, bit for bit. Contacts carry their pushes over to the next step (so piles
//    rest instead of sinking) while the spheres keep their ids at the same places in the list:
//    spheres appended keep it, a sphere removed or moved resets the contacts after its place.
//
// Single-threaded: one solver per shell, stepped from one thread.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "kiln/physics/collision_matrix.h"
#include "kiln/physics/physics_material.h"

namespace kiln {

// One sphere: what the caller hands in each step, and what the step leaves in it.
struct ContainedSphere {
    std::uint32_t id = 0;      // the caller's name for it, for the contacts carried over
    glm::vec3 position{0.0f};  // world, of its centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 velocity{0.0f};         // world, m/s
    glm::vec3 angularVelocity{0.0f};  // rad/s
    // Pushes over this step besides gravity: m/s² and rad/s², used up by the step.
    glm::vec3 acceleration{0.0f};
    glm::vec3 angularAcceleration{0.0f};
    float radius = 0.5f;
    float mass = 1.0f;          // kg, above zero
    float drag = 0.0f;          // velocity relative to the shell × 1 / (1 + drag·Δt) each step
    float angularDrag = 0.05f;  // the same for the spin
    bool useGravity = true;
    PhysicsMaterial material;
    int layer = 0;
    LayerMask meets = kAllLayers;  // the layers of the spheres it collides with
};

// The shell over one step: its centre at the step's start and end (the carrier's motion), its
// spin, its inner radius and its surface.
struct ShellMotion {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 spin{0.0f};  // rad/s
    float radius = 1.0f;
    PhysicsMaterial material;
};

class ContainedSpheres {
public:
    // `iterations` of the contact solver per step: more makes deep piles stiffer. Contacts
    // carried over from step to step let a heap of hundreds rest on six.
    explicit ContainedSpheres(int iterations = 6);

    // Advances the spheres by `dt` seconds (above zero) within the shell.
    void step(std::span<ContainedSphere> spheres, const ShellMotion& shell, glm::vec3 gravity,
              float dt);

    // Contacts the last step solved: between two spheres, and between a sphere and the shell.
    int contactCount() const { return static_cast<int>(contacts_.size()); }

private:
    static constexpr std::uint32_t kShell = 0xffffffffu;

    struct Body {
        glm::vec3 position;  // relative to the shell's centre
        glm::vec3 velocity;  // relative to the shell's motion
        glm::vec3 spin;
        float inverseMass;
        float radius;
        float friction;
        float bounciness;
        LayerMask layer;
        LayerMask meets;
    };
    struct Contact {
        std::uint32_t a;
        std::uint32_t b;   // kShell for the shell
        glm::vec3 normal;  // from a towards b, or out through the shell's wall
        float normalMass;
        float tangentMass;
        float friction;
        float target;  // the least normal speed of separation the step must leave
        float pushed = 0.0f;
        glm::vec3 rubbed{0.0f};
    };
    struct Carried {
        std::uint64_t key;
        float pushed;
        glm::vec3 rubbed;
    };

    void gather(std::span<const ContainedSphere> spheres, const ShellMotion& shell,
                glm::vec3 gravity, float dt);
    void findContacts(const ShellMotion& shell, float dt);
    void addContact(std::uint32_t a, std::uint32_t b, glm::vec3 normal, float gap, float approach,
                    float friction, float bounciness, float dt);
    void warmStart(std::span<const ContainedSphere> spheres);
    // Gives the contact's pair an equal and opposite `impulse` at their surfaces (against the
    // first, to the second; the shell takes nothing), `turn` being normal × its part across.
    void exchange(const Contact& contact, glm::vec3 impulse, glm::vec3 turn);
    void solveVelocities(const ShellMotion& shell);
    void moveWithinShell(const ShellMotion& shell, float dt);
    void separateOverlaps();
    void scatter(std::span<ContainedSphere> spheres, const ShellMotion& shell, float dt);
    // Keeps the step's pushes, and the ids they were found among, for the next step.
    void remember(std::span<const ContainedSphere> spheres);

    int iterations_;
    std::vector<Body> bodies_;
    std::vector<Contact> contacts_;
    std::vector<Carried> carried_;        // the last step's pushes, by key
    std::vector<std::uint32_t> lastIds_;  // the ids they were found among
    // The grid: where each cell's spheres start in byCell_, each sphere's cell, the spheres
    // sorted by cell, and scratch for filling them and for one sphere's neighbours.
    std::vector<std::uint32_t> cellStart_;
    std::vector<std::uint32_t> cellOf_;
    std::vector<std::uint32_t> byCell_;
    std::vector<std::uint32_t> scratch_;
};

}  // namespace kiln
