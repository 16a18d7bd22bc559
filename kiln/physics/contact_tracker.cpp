#include "kiln/physics/contact_tracker.h"

namespace kiln {

void ContactTracker::started(const void* manifold, Party a, Party b, bool trigger,
                             const Detail& detail) {
    std::uint64_t pairKey = key(a, b);
    bool fresh = false;
    manifolds_.insert(manifold, pairKey, fresh);
    if (!fresh) return;  // a second first point without an end between: already counted
    Pair blank;
    blank.a = a;
    blank.b = b;
    blank.trigger = trigger;
    blank.detail = static_cast<std::uint32_t>(details_.size());
    bool inserted = false;
    Pair& pair = pairs_.insert(pairKey, blank, inserted);
    if (inserted) details_.push_back(detail);
    ++pair.manifolds;
    markDirty(pairKey, pair);
}

void ContactTracker::ended(const void* manifold) {
    std::uint64_t* slot = manifolds_.find(manifold);
    if (!slot) return;
    std::uint64_t pairKey = *slot;
    manifolds_.erase(manifold);
    Pair* pair = pairs_.find(pairKey);
    if (!pair) return;  // forgotten already
    --pair->manifolds;
    markDirty(pairKey, *pair);
}

}  // namespace kiln
