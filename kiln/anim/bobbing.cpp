/*
 * Each frame works the height out afresh from engine time and the height taken in Start, so no
 * error builds up between frames.
 */
#include "kiln/anim/bobbing.h"

#include <cmath>

#include "kiln/core/engine.h"
#include "kiln/core/type_registry.h"

namespace kiln {

void Bobbing::describe(TypeBuilder<Bobbing>& type) {
    type.field("verticalOffsetAmplitude", &Bobbing::verticalOffsetAmplitude)
        .field("verticalOffsetCycleDuration", &Bobbing::verticalOffsetCycleDuration);
}

void Bobbing::Start() {
    startHeight_ = node().localPosition().y;
}

void Bobbing::Update() {
    constexpr double kTwoPi = 6.283185307179586;
    double offset = 0.0;
    if (verticalOffsetCycleDuration != 0.0f) {
        // With amplitude 0.1 and a cycle of 1 second, time 0.25 gives sin(π/2) = 1 and an offset
        // of 0.1.
        offset = verticalOffsetAmplitude *
                 std::sin(kTwoPi * engine().time().time / verticalOffsetCycleDuration);
    }
    // A non-finite setting would carry the object off for good; hold still instead.
    if (!std::isfinite(offset)) offset = 0.0;
    // Read again each frame; only the height is replaced.
    glm::vec3 position = node().localPosition();
    position.y = startHeight_ + static_cast<float>(offset);
    node().setLocalPosition(position);
}

}  // namespace kiln
