// ChunkPool: makes objects of one type in chunks of neighbouring slots and reuses freed slots.
// The physics step walks every body and record several times; objects made one by one among
// other allocations would cost those walks cache misses. Private to kiln/physics.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace kiln {

template <class T>
class ChunkPool {
public:
    struct Release {
        ChunkPool* pool = nullptr;
        void operator()(T* item) const { pool->release(item); }
    };
    using Ptr = std::unique_ptr<T, Release>;

    ChunkPool() = default;
    ChunkPool(const ChunkPool&) = delete;
    ChunkPool& operator=(const ChunkPool&) = delete;

    template <class... Args>
    Ptr make(Args&&... args) {
        if (free_.empty()) {
            chunks_.push_back(std::make_unique<Slot[]>(kChunk));
            Slot* chunk = chunks_.back().get();
            // Handed out from the lowest address up, so things made together sit together.
            for (std::size_t i = kChunk; i-- > 0;) free_.push_back(&chunk[i]);
        }
        Slot* slot = free_.back();
        free_.pop_back();
        return Ptr(new (slot->bytes) T(std::forward<Args>(args)...), Release{this});
    }

private:
    struct alignas(alignof(T)) Slot {
        unsigned char bytes[sizeof(T)];
    };
    static constexpr std::size_t kChunk = 128;

    void release(T* item) {
        item->~T();
        free_.push_back(reinterpret_cast<Slot*>(item));
    }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    std::vector<Slot*> free_;
};

}  // namespace kiln
