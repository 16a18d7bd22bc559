// CollisionMatrix: which of the 32 physics layers touch which. Symmetric; every pair touches
// until told otherwise. Ray casts are filtered by a layer mask of their own, not by this matrix.
#pragma once

#include <array>
#include <cstdint>

namespace kiln {

inline constexpr int kLayerCount = 32;

// A set of layers, bit n for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xffffffffu;

constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask{1} << layer : 0;
}

class CollisionMatrix {
public:
    CollisionMatrix() { rows_.fill(kAllLayers); }

    // Layers outside 0..31 touch nothing.
    bool collides(int a, int b) const {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
        return (rows_[a] >> b) & 1u;
    }
    // Sets both (a, b) and (b, a); layers outside 0..31 are ignored.
    void set(int a, int b, bool collide) {
        if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
        if (collide) {
            rows_[a] |= layerBit(b);
            rows_[b] |= layerBit(a);
        } else {
            rows_[a] &= ~layerBit(b);
            rows_[b] &= ~layerBit(a);
        }
    }
    // The layers that `layer` touches.
    LayerMask row(int layer) const {
        return layer >= 0 && layer < kLayerCount ? rows_[layer] : LayerMask{0};
    }

    friend bool operator==(const CollisionMatrix&, const CollisionMatrix&) = default;

private:
    std::array<LayerMask, kLayerCount> rows_;
};

}  // namespace kiln
