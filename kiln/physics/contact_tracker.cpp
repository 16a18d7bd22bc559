/*
 * Keeps the manifold count of each pair; nothing is reported here, as finish() compares the count
 * with the pair's state once per step.
 */
#include "kiln/physics/contact_tracker.h"

namespace kiln {

ContactTracker::Detail* ContactTracker::started(Party a, Party b, bool trigger) {
    std::uint64_t pairKey = key(a.incarnation, b.incarnation);
    Pair blank;
    blank.a = a;
    blank.b = b;
    blank.trigger = trigger;
    // Used only if the pair is new: the index the detail appended below will get.
    blank.detail = static_cast<std::uint32_t>(details_.size());
    bool inserted = false;
    Pair& pair = pairs_.insert(pairKey, blank, inserted);
    ++pair.manifolds;
    markDirty(pairKey, pair);
    if (!inserted) return nullptr;
    details_.emplace_back();
    return &details_.back();
}

void ContactTracker::ended(std::uint64_t pairKey) {
    Pair* pair = pairs_.find(pairKey);
    if (!pair) return;  // forgotten already
    --pair->manifolds;
    markDirty(pairKey, *pair);
}

}  // namespace kiln
