// ContactTracker: turns the physics library's per-manifold "first point" and "last point"
// notices into enter and exit changes per pair of colliders, decided once per step.
//
// A collider takes part under an incarnation number, fresh each time it (re)joins the
// simulation. A pair is the two incarnations; when either collider has moved on to a new
// incarnation (or left), the pair is forgotten without an exit. Several manifolds may serve one
// pair; the pair touches while any of them has points. Touches that begin and end within one
// step report nothing. A solid pair that stops touching lingers a few steps: touching again
// within them continues the same contact, so a chattering contact reports one enter, not one
// per bounce. The caller sees that each manifold's start is told once and its end once.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "kiln/physics/flat_map.h"

namespace kiln {

class ContactTracker {
public:
    struct Party {
        std::uint32_t collider = 0;     // slot of the collider in the world
        std::uint32_t incarnation = 0;  // 0: not taking part
    };
    struct Detail {
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};            // from b towards a
        glm::vec3 relativeVelocity{0.0f};  // a minus b
    };
    enum class Change : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Report {
        Change change;
        Party a, b;
        Detail detail;
    };

    // A manifold between `a` and `b` got its first point. For a pair not seen before it returns
    // the detail to fill in for the enter report (valid until the next call); otherwise null.
    Detail* started(Party a, Party b, bool trigger);
    // A manifold of the pair named by key(a, b) lost its last point or went away.
    void ended(std::uint64_t pairKey);

    // The pair's name: the two incarnations, smaller first.
    static std::uint64_t key(std::uint32_t incarnationA, std::uint32_t incarnationB) {
        std::uint32_t lo = incarnationA < incarnationB ? incarnationA : incarnationB;
        std::uint32_t hi = incarnationA < incarnationB ? incarnationB : incarnationA;
        return (std::uint64_t{hi} << 32) | lo;
    }

    // After a step: appends the step's changes to `out` in the order they arose.
    // `incarnationOf(collider slot)` answers the collider's incarnation now.
    template <class IncarnationOf>
    void finish(IncarnationOf&& incarnationOf, std::vector<Report>& out);

    // Pairs that are touching, lingering or waiting to be decided.
    std::size_t pairCount() const { return pairs_.size(); }

    // Steps a solid pair lingers after it stops touching.
    static constexpr int kSolidGrace = 5;

private:
    struct Pair {
        Party a, b;
        // Into details_: a new pair is always decided in the step that made it, so its detail is
        // needed only until then, and the pairs themselves stay small.
        std::uint32_t detail = 0;
        int manifolds = 0;
        int idle = 0;  // steps without touching, while lingering
        bool trigger = false;
        bool reported = false;  // an enter went out and no exit yet
        bool dirty = false;
        bool lingering = false;
    };
    void markDirty(std::uint64_t pairKey, Pair& pair) {
        if (pair.dirty) return;
        pair.dirty = true;
        dirty_.push_back(pairKey);
    }

    FlatMap<std::uint64_t, Pair> pairs_;
    std::vector<std::uint64_t> dirty_;
    std::vector<std::uint64_t> lingering_;
    std::vector<Detail> details_;
};

template <class IncarnationOf>
void ContactTracker::finish(IncarnationOf&& incarnationOf, std::vector<Report>& out) {
    auto stale = [&](const Pair& pair) {
        return incarnationOf(pair.a.collider) != pair.a.incarnation ||
               incarnationOf(pair.b.collider) != pair.b.incarnation;
    };
    for (std::uint64_t pairKey : dirty_) {
        Pair* found = pairs_.find(pairKey);
        if (!found) continue;
        Pair& pair = *found;
        pair.dirty = false;
        if (stale(pair)) {
            pairs_.erase(pairKey);
            continue;
        }
        bool touching = pair.manifolds > 0;
        if (touching && !pair.reported) {
            pair.reported = true;
            out.push_back({pair.trigger ? Change::TriggerEnter : Change::CollisionEnter, pair.a,
                           pair.b, details_[pair.detail]});
        } else if (!touching && pair.reported && !pair.trigger) {
            if (!pair.lingering) {
                pair.lingering = true;
                pair.idle = 0;
                lingering_.push_back(pairKey);
            }
        } else if (!touching) {
            if (pair.reported) out.push_back({Change::TriggerExit, pair.a, pair.b, Detail{}});
            pairs_.erase(pairKey);
        }
    }
    dirty_.clear();
    details_.clear();
    std::size_t kept = 0;
    for (std::uint64_t pairKey : lingering_) {
        Pair* pair = pairs_.find(pairKey);
        if (!pair) continue;
        if (stale(*pair)) {
            pairs_.erase(pairKey);
        } else if (pair->manifolds > 0) {
            pair->lingering = false;  // touching again: the same contact goes on
        } else if (++pair->idle > kSolidGrace) {
            pairs_.erase(pairKey);
        } else {
            lingering_[kept++] = pairKey;
        }
    }
    lingering_.resize(kept);
}

}  // namespace kiln
