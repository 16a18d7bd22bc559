// FlatMap: an open-addressing hash map for small trivially copyable keys and values, used where a
// step makes thousands of short-lived entries and the node allocations of std::unordered_map
// would show in the profile. Private to kiln/physics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace kiln {

template <class Key, class Value>
class FlatMap {
    static_assert(std::is_trivially_copyable_v<Key> && std::is_trivially_copyable_v<Value>);

public:
    // The entry for `key`, or nullptr.
    const Value* find(Key key) const {
        if (size_ == 0) return nullptr;
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }
    Value* find(Key key) { return const_cast<Value*>(std::as_const(*this).find(key)); }
    // The entry for `key`, made from `fresh` if it was missing; `inserted` says which.
    Value& insert(Key key, const Value& fresh, bool& inserted) {
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) {
                slot = {key, fresh, true};
                ++size_;
                inserted = true;
                return slot.value;
            }
            if (slot.key == key) {
                inserted = false;
                return slot.value;
            }
        }
    }
    // Removes `key` if present. Later entries of the same run shift back, so no tombstones.
    void erase(Key key) {
        if (size_ == 0) return;
        std::size_t i = home(key);
        for (;; i = (i + 1) & mask_) {
            if (!slots_[i].used) return;
            if (slots_[i].key == key) break;
        }
        for (std::size_t next = (i + 1) & mask_;; next = (next + 1) & mask_) {
            Slot& candidate = slots_[next];
            if (!candidate.used) break;
            std::size_t want = home(candidate.key);
            // Move it into the gap unless its home lies cyclically between the gap and it.
            bool stays = i <= next ? (i < want && want <= next) : (i < want || want <= next);
            if (stays) continue;
            slots_[i] = candidate;
            i = next;
        }
        slots_[i].used = false;
        --size_;
    }
    std::size_t size() const { return size_; }

private:
    struct Slot {
        Key key;
        Value value;
        bool used;
    };
    std::size_t home(Key key) const {
        std::uint64_t bits;
        if constexpr (std::is_pointer_v<Key>) {
            bits = reinterpret_cast<std::uintptr_t>(key);
        } else {
            bits = static_cast<std::uint64_t>(key);
        }
        bits *= 0x9e3779b97f4a7c15ull;
        return static_cast<std::size_t>(bits >> 32) & mask_;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        size_ = 0;
        bool inserted = false;
        for (const Slot& slot : old) {
            if (slot.used) insert(slot.key, slot.value, inserted);
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::size_t size_ = 0;
};

}  // namespace kiln
