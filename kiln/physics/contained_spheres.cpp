#include "kiln/physics/contained_spheres.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace kiln {

namespace {

// Impacts slower than this do not bounce, as in the world's own solver: a resting sphere would
// otherwise hop on every step's gravity.
constexpr float kBounceThreshold = 0.2f;
// Pairs are looked for this far apart (a share of the largest radius), so that a sphere closing
// on another within a step is stopped at its surface rather than sunk into it.
constexpr float kReach = 0.25f;
// Overlaps are put right over the next steps at this rate, beyond a slop (a share of the smaller
// radius) left to the velocities: moving positions changes no velocity, so nothing is flung.
constexpr float kOverlapRate = 0.3f;
constexpr float kOverlapSlop = 0.02f;
constexpr int kOverlapPasses = 2;
// At most this many cells along each side of the grid: a shell huge beside its spheres gets
// coarser cells rather than a grid that would not fit in memory.
constexpr int kMostCellsAcross = 32;
// A solid ball: the moment of inertia is 2/5 m r², so r² / I = 2.5 / m, and a push at its surface
// across the normal changes the surface's speed by 3.5 / m.
constexpr float kSpinShare = 2.5f;
constexpr float kSurfaceShare = 1.0f + kSpinShare;
// Bounces against the wall within one step, beyond which the sphere is held where it hits.
constexpr int kMostWallHits = 4;

glm::vec3 directionOr(glm::vec3 offset, float length, glm::vec3 fallback) {
    return length > 1e-6f ? offset / length : fallback;
}

// Normal of two spheres at one place: any fixed one keeps the result the same on every run.
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// A contact's name from step to step: its pair, which also sorts the contacts.
std::uint64_t pairKey(std::uint32_t a, std::uint32_t b) {
    return (std::uint64_t{a} << 32) | b;
}

}  // namespace

ContainedSpheres::ContainedSpheres(int iterations) : iterations_(std::max(1, iterations)) {}

void ContainedSpheres::step(std::span<ContainedSphere> spheres, const ShellMotion& shell,
                            glm::vec3 gravity, float dt) {
    if (!(dt > 0.0f)) return;
    gather(spheres, shell, gravity, dt);
    findContacts(shell, dt);
    warmStart(spheres);
    solveVelocities(shell);
    moveWithinShell(shell, dt);
    separateOverlaps();
    // The last word is the shell's: whatever the overlaps did, every centre ends within reach.
    for (Body& body : bodies_) {
        const float reach = std::max(shell.radius - body.radius, 0.0f);
        const float distance = glm::length(body.position);
        if (distance <= reach) continue;
        const glm::vec3 outward = directionOr(body.position, distance, kUp);
        body.position = outward * reach;
        body.velocity -= outward * std::max(glm::dot(body.velocity, outward), 0.0f);
    }
    scatter(spheres, shell, dt);
    remember(spheres);
}

void ContainedSpheres::gather(std::span<const ContainedSphere> spheres, const ShellMotion& shell,
                              glm::vec3 gravity, float dt) {
    const glm::vec3 carried = (shell.to - shell.from) / dt;
    bodies_.resize(spheres.size());
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        const ContainedSphere& sphere = spheres[i];
        Body& body = bodies_[i];
        body.position = sphere.position - shell.from;
        // The world velocity it kept since the last step, less the shell's now: what the shell
        // gained meanwhile presses it back.
        glm::vec3 velocity = sphere.velocity - carried + sphere.acceleration * dt;
        if (sphere.useGravity) velocity += gravity * dt;
        body.velocity = velocity / (1.0f + sphere.drag * dt);
        body.spin = (sphere.angularVelocity + sphere.angularAcceleration * dt) /
                    (1.0f + sphere.angularDrag * dt);
        body.inverseMass = sphere.mass > 0.0f ? 1.0f / sphere.mass : 0.0f;
        body.radius = sphere.radius;
        body.friction = sphere.material.solverFriction();
        body.bounciness = sphere.material.bounciness;
        body.layer = layerBit(sphere.layer);
        body.meets = sphere.meets;
    }
}

void ContainedSpheres::addContact(std::uint32_t a, std::uint32_t b, glm::vec3 normal, float gap,
                                  float approach, float friction, float bounciness, float dt) {
    const Body& first = bodies_[a];
    const float inverseMasses = first.inverseMass + (b == kShell ? 0.0f : bodies_[b].inverseMass);
    if (!(inverseMasses > 0.0f)) return;
    Contact contact;
    contact.a = a;
    contact.b = b;
    contact.normal = normal;
    contact.normalMass = 1.0f / inverseMasses;
    contact.tangentMass = 1.0f / (kSurfaceShare * inverseMasses);
    contact.friction = friction;
    const float bounce = approach > kBounceThreshold ? bounciness * approach : 0.0f;
    // A sphere that reaches the other surface within the step bounces off it now, with the speed
    // it comes at (it turns at most the gap early); one that does not may close the gap, no more.
    const bool arrives = gap <= approach * dt;
    if (gap > 0.0f) {
        contact.target = arrives && bounce > 0.0f ? bounce : -gap / dt;
    } else {
        contact.target = bounce;
    }
    contacts_.push_back(contact);
}

void ContainedSpheres::findContacts(const ShellMotion& shell, float dt) {
    contacts_.clear();
    const auto count = static_cast<std::uint32_t>(bodies_.size());
    if (count == 0) return;
    float largest = 0.0f;
    for (const Body& body : bodies_) largest = std::max(largest, body.radius);
    const float reach = kReach * largest;

    // A grid over the cube around the shell, its cells as wide as the widest pair that can touch.
    const float extent = std::max(shell.radius, largest);
    int across = static_cast<int>(std::ceil(2.0f * extent / (2.0f * largest + reach)));
    across = std::clamp(across, 1, kMostCellsAcross);
    const float cell = 2.0f * extent / static_cast<float>(across);
    auto coordinate = [&](float value) {
        return std::clamp(static_cast<int>((value + extent) / cell), 0, across - 1);
    };
    const std::size_t cells = static_cast<std::size_t>(across) * across * across;
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(count);
    byCell_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const glm::vec3 p = bodies_[i].position;
        cellOf_[i] = static_cast<std::uint32_t>(
            (coordinate(p.z) * across + coordinate(p.y)) * across + coordinate(p.x));
        ++cellStart_[cellOf_[i] + 1];
    }
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    scratch_.assign(cellStart_.begin(), cellStart_.end() - 1);  // each cell's next free place
    for (std::uint32_t i = 0; i < count; ++i) byCell_[scratch_[cellOf_[i]]++] = i;

    const float materialFriction = shell.material.solverFriction();
    for (std::uint32_t a = 0; a < count; ++a) {
        const Body& first = bodies_[a];
        const int x = static_cast<int>(cellOf_[a] % across);
        const int y = static_cast<int>(cellOf_[a] / across % across);
        const int z = static_cast<int>(cellOf_[a] / across / across);
        scratch_.clear();
        for (int dz = std::max(z - 1, 0); dz <= std::min(z + 1, across - 1); ++dz) {
            for (int dy = std::max(y - 1, 0); dy <= std::min(y + 1, across - 1); ++dy) {
                for (int dx = std::max(x - 1, 0); dx <= std::min(x + 1, across - 1); ++dx) {
                    const std::size_t c =
                        (static_cast<std::size_t>(dz) * across + dy) * across + dx;
                    for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                        const std::uint32_t b = byCell_[k];
                        if (b > a && (first.meets & bodies_[b].layer)) scratch_.push_back(b);
                    }
                }
            }
        }
        // In order of index, so that the contacts come out sorted by their pair.
        std::sort(scratch_.begin(), scratch_.end());
        for (std::uint32_t b : scratch_) {
            const Body& second = bodies_[b];
            const glm::vec3 offset = second.position - first.position;
            const float distance = glm::length(offset);
            const float gap = distance - first.radius - second.radius;
            if (gap > reach) continue;
            const glm::vec3 normal = directionOr(offset, distance, kUp);
            const float approach = -glm::dot(second.velocity - first.velocity, normal);
            addContact(a, b, normal, gap, approach, 0.5f * (first.friction + second.friction),
                       0.5f * (first.bounciness + second.bounciness), dt);
        }
        const float distance = glm::length(first.position);
        const float gap = std::max(shell.radius - first.radius, 0.0f) - distance;
        const glm::vec3 outward = directionOr(first.position, distance, -kUp);
        const float approach = glm::dot(first.velocity, outward);
        if (gap <= kReach * first.radius || gap <= approach * dt) {
            addContact(a, kShell, outward, gap, approach,
                       0.5f * (first.friction + materialFriction),
                       0.5f * (first.bounciness + shell.material.bounciness), dt);
        }
    }
}

void ContainedSpheres::warmStart(std::span<const ContainedSphere> spheres) {
    // Carried pushes are good only among spheres still where they were in the list.
    std::uint32_t unchanged = 0;
    const std::size_t common = std::min(lastIds_.size(), spheres.size());
    while (unchanged < common && lastIds_[unchanged] == spheres[unchanged].id) ++unchanged;
    std::size_t old = 0;
    for (Contact& contact : contacts_) {
        if (contact.a >= unchanged || (contact.b != kShell && contact.b >= unchanged)) continue;
        const std::uint64_t key = pairKey(contact.a, contact.b);
        while (old < carried_.size() && carried_[old].key < key) ++old;
        if (old == carried_.size()) break;
        if (carried_[old].key != key) continue;
        contact.pushed = carried_[old].pushed;
        const glm::vec3 rubbed = carried_[old].rubbed;
        contact.rubbed = rubbed - contact.normal * glm::dot(rubbed, contact.normal);
        exchange(contact, contact.normal * contact.pushed + contact.rubbed,
                 glm::cross(contact.normal, contact.rubbed));
    }
}

void ContainedSpheres::exchange(const Contact& contact, glm::vec3 impulse, glm::vec3 turn) {
    Body& first = bodies_[contact.a];
    first.velocity -= impulse * first.inverseMass;
    first.spin -= turn * (kSpinShare * first.inverseMass / first.radius);
    if (contact.b == kShell) return;
    Body& second = bodies_[contact.b];
    second.velocity += impulse * second.inverseMass;
    second.spin -= turn * (kSpinShare * second.inverseMass / second.radius);
}

void ContainedSpheres::solveVelocities(const ShellMotion& shell) {
    for (int iteration = 0; iteration < iterations_; ++iteration) {
        for (Contact& contact : contacts_) {
            Body& first = bodies_[contact.a];
            const bool wall = contact.b == kShell;
            Body* second = wall ? nullptr : &bodies_[contact.b];
            const glm::vec3 n = contact.normal;

            // Apart along the normal: the push (on the second, against the first) only separates.
            const glm::vec3 otherVelocity = wall ? glm::vec3(0.0f) : second->velocity;
            const float separating = glm::dot(otherVelocity - first.velocity, n);
            const float total =
                std::max(contact.pushed + contact.normalMass * (contact.target - separating), 0.0f);
            const float push = total - contact.pushed;
            contact.pushed = total;
            first.velocity -= n * (push * first.inverseMass);
            if (second) second->velocity += n * (push * second->inverseMass);
            // Not pressed together (a contact still closing, or parting): nothing to rub.
            if (total == 0.0f && contact.rubbed == glm::vec3(0.0f)) continue;

            // Across it: the surfaces' slip, rubbed away as far as friction allows.
            glm::vec3 otherSurface =
                wall ? shell.radius * glm::cross(shell.spin, n)
                     : second->velocity - second->radius * glm::cross(second->spin, n);
            const glm::vec3 ownSurface = first.velocity + first.radius * glm::cross(first.spin, n);
            glm::vec3 slip = otherSurface - ownSurface;
            slip -= n * glm::dot(slip, n);
            glm::vec3 rubbed = contact.rubbed - slip * contact.tangentMass;
            const float most = contact.friction * contact.pushed;
            const float length = glm::length(rubbed);
            if (length > most) rubbed *= most / length;
            const glm::vec3 rub = rubbed - contact.rubbed;
            contact.rubbed = rubbed;
            exchange(contact, rub, glm::cross(n, rub));
        }
    }
}

void ContainedSpheres::moveWithinShell(const ShellMotion& shell, float dt) {
    const float shellFriction = shell.material.solverFriction();
    for (Body& body : bodies_) {
        const float reach = std::max(shell.radius - body.radius, 0.0f);
        float left = dt;
        for (int hit = 0; hit < kMostWallHits; ++hit) {
            const glm::vec3 next = body.position + body.velocity * left;
            if (glm::dot(next, next) <= reach * reach) {
                body.position = next;
                break;
            }
            // Where the path meets the wall: the later root of |p + v t| = reach.
            const float a = glm::dot(body.velocity, body.velocity);
            const float b = glm::dot(body.position, body.velocity);
            const float c = glm::dot(body.position, body.position) - reach * reach;
            float t = 0.0f;
            if (c < 0.0f && a > 0.0f) {
                t = std::clamp((-b + std::sqrt(std::max(b * b - a * c, 0.0f))) / a, 0.0f, left);
            }
            body.position += body.velocity * t;
            left -= t;
            const float distance = glm::length(body.position);
            const glm::vec3 n = directionOr(body.position, distance, -kUp);
            if (distance > reach) body.position = n * reach;
            const float outward = glm::dot(body.velocity, n);
            if (outward <= 0.0f) {
                // Along the wall or away from it: the rest of the step slides it round the
                // inside, where the last word of the step puts it back on the wall.
                body.position += body.velocity * left;
                break;
            }
            const float bounciness = 0.5f * (body.bounciness + shell.material.bounciness);
            const float kept = outward > kBounceThreshold ? bounciness : 0.0f;
            body.velocity -= n * ((1.0f + kept) * outward);
            // The same rub as at any contact, for the push the wall just gave.
            const float pushed = (1.0f + kept) * outward / body.inverseMass;
            const glm::vec3 wallSurface = shell.radius * glm::cross(shell.spin, n);
            glm::vec3 slip = body.velocity + body.radius * glm::cross(body.spin, n) - wallSurface;
            slip -= n * glm::dot(slip, n);
            glm::vec3 rub = -slip / (kSurfaceShare * body.inverseMass);
            const float most = 0.5f * (body.friction + shellFriction) * pushed;
            const float length = glm::length(rub);
            if (length > most) rub *= most / length;
            body.velocity += rub * body.inverseMass;
            body.spin += glm::cross(n, rub) * (kSpinShare * body.inverseMass / body.radius);
        }
    }
}

void ContainedSpheres::separateOverlaps() {
    for (int pass = 0; pass < kOverlapPasses; ++pass) {
        for (const Contact& contact : contacts_) {
            if (contact.b == kShell) continue;
            Body& first = bodies_[contact.a];
            Body& second = bodies_[contact.b];
            const glm::vec3 offset = second.position - first.position;
            const float distance = glm::length(offset);
            const float overlap = first.radius + second.radius - distance;
            const float slop = kOverlapSlop * std::min(first.radius, second.radius);
            if (overlap <= slop) continue;
            const glm::vec3 n = directionOr(offset, distance, contact.normal);
            const float shift =
                kOverlapRate * (overlap - slop) / (first.inverseMass + second.inverseMass);
            first.position -= n * (shift * first.inverseMass);
            second.position += n * (shift * second.inverseMass);
        }
    }
}

void ContainedSpheres::scatter(std::span<ContainedSphere> spheres, const ShellMotion& shell,
                               float dt) {
    const glm::vec3 carried = (shell.to - shell.from) / dt;
    for (std::size_t i = 0; i < spheres.size(); ++i) {
        ContainedSphere& sphere = spheres[i];
        const Body& body = bodies_[i];
        sphere.position = shell.to + body.position;
        sphere.velocity = body.velocity + carried;
        sphere.angularVelocity = body.spin;
        sphere.acceleration = glm::vec3(0.0f);
        sphere.angularAcceleration = glm::vec3(0.0f);
        const glm::quat turning(0.0f, body.spin.x, body.spin.y, body.spin.z);
        sphere.rotation =
            glm::normalize(sphere.rotation + (turning * sphere.rotation) * (0.5f * dt));
    }
}

void ContainedSpheres::remember(std::span<const ContainedSphere> spheres) {
    carried_.clear();
    for (const Contact& contact : contacts_) {
        if (contact.pushed == 0.0f && contact.rubbed == glm::vec3(0.0f)) continue;
        carried_.push_back({pairKey(contact.a, contact.b), contact.pushed, contact.rubbed});
    }
    lastIds_.resize(spheres.size());
    for (std::size_t i = 0; i < spheres.size(); ++i) lastIds_[i] = spheres[i].id;
}

}  // namespace kiln
