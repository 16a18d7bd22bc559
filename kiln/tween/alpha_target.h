// AlphaTarget: anything whose opacity a tween can fade (UI images, canvas groups). It is meant
// to be inherited beside Component, so that tween::alpha can find the faded component's life
// on its own.
#pragma once

namespace kiln {

class AlphaTarget {
public:
    virtual ~AlphaTarget() = default;

    // Opacity, 0 transparent to 1 opaque. Overshooting eases may pass values outside [0, 1]:
    // clamp here if the target cannot show them.
    virtual float alpha() const = 0;
    virtual void setAlpha(float alpha) = 0;

protected:
    AlphaTarget() = default;
    AlphaTarget(const AlphaTarget&) = default;
    AlphaTarget& operator=(const AlphaTarget&) = default;
};

}  // namespace kiln
