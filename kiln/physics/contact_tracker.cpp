#include "kiln/physics/contact_tracker.h"

namespace kiln {

void ContactTracker::started(const void* manifold, Party a, Party b, bool trigger,
                             const Detail& detail) {
    std::uint64_t pairKey = key(a, b);
    auto [slot, fresh] = manifolds_.try_emplace(manifold, pairKey);
    if (!fresh) return;  // a second first point without an end between: already counted
    auto [found, inserted] = pairs_.try_emplace(pairKey);
    Pair& pair = found->second;
    if (inserted) {
        pair.a = a;
        pair.b = b;
        pair.trigger = trigger;
        pair.detail = detail;
    }
    ++pair.manifolds;
    markDirty(pairKey, pair);
}

void ContactTracker::ended(const void* manifold) {
    auto slot = manifolds_.find(manifold);
    if (slot == manifolds_.end()) return;
    std::uint64_t pairKey = slot->second;
    manifolds_.erase(slot);
    auto found = pairs_.find(pairKey);
    if (found == pairs_.end()) return;  // forgotten already
    --found->second.manifolds;
    markDirty(pairKey, found->second);
}

}  // namespace kiln
