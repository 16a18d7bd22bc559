// ColorTarget: anything whose colour an animation clip can drive (UI images, texts). Like
// AlphaTarget it is meant to be inherited beside Component, so that the animator can find it
// among an object's components. It is header-only: implementing it needs no link to kiln_anim.
#pragma once

#include <glm/vec4.hpp>

namespace kiln {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;

    // Red, green, blue and alpha, each 0 to 1. Interpolated keys stay inside [0, 1] when the
    // keys do.
    virtual glm::vec4 color() const = 0;
    virtual void setColor(glm::vec4 rgba) = 0;

protected:
    ColorTarget() = default;
    ColorTarget(const ColorTarget&) = default;
    ColorTarget& operator=(const ColorTarget&) = default;
};

}  // namespace kiln
